// The small labelled controls the weather and football settings forms are
// built from. Each writes its value into the settings draft through the
// dialog's update function; the dialog validates the draft.
import { useId, type ReactNode } from "react";

export function FieldLabel({ children }: { children: ReactNode }) {
  return <span className="text-sm font-medium text-slate-700">{children}</span>;
}

export function NumberSetting(props: {
  label: string;
  testId: string;
  value: number;
  min: number;
  max: number;
  step?: number;
  onChange: (value: number) => void;
}) {
  return (
    <label className="flex flex-col gap-1">
      <FieldLabel>{props.label}</FieldLabel>
      <input
        type="number"
        className="rounded-lg border border-slate-300 px-3 py-2"
        data-testid={props.testId}
        min={props.min}
        max={props.max}
        step={props.step ?? 1}
        value={Number.isFinite(props.value) ? props.value : ""}
        // An emptied field is not a number; the dialog's validation says so.
        onChange={(event) => props.onChange(event.target.valueAsNumber)}
      />
    </label>
  );
}

export function CheckboxSetting(props: { label: string; testId: string; checked: boolean; onChange: (checked: boolean) => void }) {
  return (
    <label className="flex items-center gap-2 text-sm text-slate-700">
      <input
        type="checkbox"
        className="h-5 w-5"
        data-testid={props.testId}
        checked={props.checked}
        onChange={(event) => props.onChange(event.target.checked)}
      />
      {props.label}
    </label>
  );
}

export function SelectSetting(props: {
  label: string;
  testId: string;
  value: string;
  options: ReadonlyArray<{ value: string; label: string }>;
  onChange: (value: string) => void;
}) {
  return (
    <label className="flex flex-col gap-1">
      <FieldLabel>{props.label}</FieldLabel>
      <select
        className="rounded-lg border border-slate-300 bg-white px-3 py-2"
        data-testid={props.testId}
        value={props.value}
        onChange={(event) => props.onChange(event.target.value)}
      >
        {props.options.map((option, index) => (
          <option key={`${option.value}-${index}`} value={option.value}>
            {option.label}
          </option>
        ))}
      </select>
    </label>
  );
}

/** A titled group of check boxes. */
export function CheckboxGroup({ title, children }: { title: string; children: ReactNode }) {
  const id = useId();
  return (
    <div role="group" aria-labelledby={id} className="flex flex-col gap-2">
      <span id={id} className="text-sm font-medium text-slate-700">
        {title}
      </span>
      <div className="grid grid-cols-2 gap-2">{children}</div>
    </div>
  );
}

/** The list with the item added or removed. */
export function toggled<T>(list: readonly T[], item: T, on: boolean): T[] {
  return on ? (list.includes(item) ? [...list] : [...list, item]) : list.filter((entry) => entry !== item);
}
