// Date and time fields that read day.month.year and 24 hours in every
// engine: the browsers' own date fields follow the language of the browser
// or of the system (a kiosk may run in English or without a locale), not the
// page's German. Their values are the texts of the web's date fields, so the
// forms around them keep working with "YYYY-MM-DD", "HH:MM" and
// "YYYY-MM-DDTHH:MM"; typed text that cannot be read is handed on as typed,
// for the form to refuse, and named under the field.
import { useId, useState, type InputHTMLAttributes } from "react";
import {
  formatDateText,
  formatDateTimeText,
  parseDateText,
  parseDateTimeText,
  parseTimeText,
  readDateTimeText,
} from "../lib/dateTimeText";
import { cn } from "./cn";

type InputProps = Omit<InputHTMLAttributes<HTMLInputElement>, "value" | "onChange" | "type" | "defaultValue">;

export interface TypedFieldProps extends InputProps {
  /** The field's value: the canonical text, "" for none, or unreadable text as typed. */
  value: string;
  onChange(value: string): void;
  /** Classes of the box around the field and its message. */
  wrapperClassName?: string;
  /** Whether the field names an unreadable entry under itself (tight grids leave it to the red frame). */
  showProblem?: boolean;
}

interface Reading {
  parse(text: string): string | null;
  format(value: string): string;
  placeholder: string;
  problem(text: string): string;
}

function TypedField({ reading, value, onChange, wrapperClassName, showProblem = true, className, onBlur, ...input }: TypedFieldProps & { reading: Reading }) {
  const [text, setText] = useState(() => reading.format(value));
  // The value the text on screen stands for: a value from outside (a loaded record, a button) replaces the text.
  const [shown, setShown] = useState(value);
  const [left, setLeft] = useState(false);
  const problemId = useId();
  if (value !== shown) {
    setShown(value);
    setText(reading.format(value));
  }
  const readable = value === "" || reading.parse(value) === value;
  const problem = !readable && left ? reading.problem(value) : null;

  return (
    <div className={cn("flex min-w-0 flex-col gap-1", wrapperClassName)}>
      <input
        type="text"
        autoComplete="off"
        spellCheck={false}
        placeholder={reading.placeholder}
        {...input}
        value={text}
        aria-invalid={(!readable && left) || undefined}
        aria-describedby={problem && showProblem ? problemId : undefined}
        onChange={(event) => {
          const typed = event.target.value;
          const next = typed.trim() === "" ? "" : (reading.parse(typed) ?? typed.trim());
          setText(typed);
          setShown(next);
          setLeft(false);
          onChange(next);
        }}
        onBlur={(event) => {
          // Leaving the field writes a readable entry the way it will be read back.
          if (readable) setText(reading.format(value));
          setLeft(true);
          onBlur?.(event);
        }}
        className={cn("min-w-0", !readable && left && "border-red-500 ring-1 ring-red-500", className)}
      />
      {problem && showProblem && (
        <p id={problemId} className="text-sm font-medium text-red-700">
          {problem}
        </p>
      )}
    </div>
  );
}

const DATE_READING: Reading = {
  parse: parseDateText,
  format: formatDateText,
  placeholder: "TT.MM.JJJJ",
  problem: () => "Bitte das Datum als TT.MM.JJJJ eingeben.",
};

const TIME_READING: Reading = {
  parse: parseTimeText,
  format: (value) => value,
  placeholder: "HH:MM",
  problem: () => "Bitte die Uhrzeit als HH:MM eingeben.",
};

/** A date, "YYYY-MM-DD", shown and typed as day.month.year. */
export function DateField(props: TypedFieldProps) {
  return <TypedField reading={DATE_READING} inputMode="numeric" {...props} />;
}

/** A time of day, "HH:MM", in 24 hours. */
export function TimeField(props: TypedFieldProps) {
  return <TypedField reading={TIME_READING} inputMode="numeric" {...props} />;
}

/**
 * A date and time, "YYYY-MM-DDTHH:MM", shown and typed as "DD.MM.YYYY HH:MM".
 * With `completeTime` a date typed alone takes that time; without it the
 * field asks for the time.
 */
export function DateTimeField({ completeTime, ...props }: TypedFieldProps & { completeTime?: string }) {
  const reading: Reading = {
    parse: (text) => parseDateTimeText(text, completeTime),
    format: formatDateTimeText,
    placeholder: "TT.MM.JJJJ HH:MM",
    problem: (text) =>
      readDateTimeText(text) ? "Bitte auch die Uhrzeit angeben (TT.MM.JJJJ HH:MM)." : "Bitte Datum und Uhrzeit als TT.MM.JJJJ HH:MM eingeben.",
  };
  return <TypedField reading={reading} {...props} />;
}
