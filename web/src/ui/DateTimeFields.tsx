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
  /** What the form tells about the value under the field, such as a time the clocks skip being moved. */
  note?: string | null;
  /** The input's test id; the note's is this with "-note". */
  "data-testid"?: string;
}

interface Reading {
  parse(text: string): string | null;
  format(value: string): string;
  placeholder: string;
  problem(text: string): string;
}

function TypedField({ reading, value, onChange, wrapperClassName, showProblem = true, note, "data-testid": testId, className, onBlur, ...input }: TypedFieldProps & { reading: Reading }) {
  const [text, setText] = useState(() => reading.format(value));
  // The value the text on screen stands for: a value from outside (a loaded record, a button) replaces the text.
  const [shown, setShown] = useState(value);
  const [left, setLeft] = useState(false);
  const problemId = useId();
  const noteId = useId();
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
        data-testid={testId}
        value={text}
        aria-invalid={(!readable && left) || undefined}
        aria-describedby={[problem && showProblem ? problemId : "", note ? noteId : ""].filter(Boolean).join(" ") || undefined}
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
      {note && (
        <p id={noteId} data-testid={testId && `${testId}-note`} className="text-sm font-medium text-amber-800">
          {note}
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
 * field asks for the time. With `dateOnly` (an all-day event) it shows and
 * asks for the day alone and keeps the time it holds for when it is a
 * date and time again; remount it (a `key`) when that changes.
 */
export function DateTimeField({ completeTime, dateOnly = false, ...props }: TypedFieldProps & { completeTime?: string; dateOnly?: boolean }) {
  const heldTime = /^\d{4}-\d{2}-\d{2}T(\d{2}:\d{2})$/.exec(props.value)?.[1] ?? "00:00";
  const reading: Reading = dateOnly
    ? {
        parse: (text) => {
          const read = readDateTimeText(text);
          return read ? `${read.date}T${read.time ?? heldTime}` : null;
        },
        format: (value) => (/^\d{4}-\d{2}-\d{2}T/.test(value) ? formatDateText(value.slice(0, 10)) : value),
        placeholder: DATE_READING.placeholder,
        problem: DATE_READING.problem,
      }
    : {
        parse: (text) => parseDateTimeText(text, completeTime),
        format: formatDateTimeText,
        placeholder: "TT.MM.JJJJ HH:MM",
        problem: (text) =>
          readDateTimeText(text) ? "Bitte auch die Uhrzeit angeben (TT.MM.JJJJ HH:MM)." : "Bitte Datum und Uhrzeit als TT.MM.JJJJ HH:MM eingeben.",
      };
  return <TypedField reading={reading} {...props} />;
}
