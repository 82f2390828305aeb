import type { ReactNode } from "react";
import { Card } from "../../ui/Card";
import { revealOnShow } from "../../ui/revealOnShow";

export const FIELD_CLASS = "rounded-xl border border-slate-300 bg-white px-3 py-2";

export function SystemCard({ title, testId, action, children }: { title: string; testId?: string; action?: ReactNode; children: ReactNode }) {
  return (
    <Card data-testid={testId} className="flex flex-col gap-3">
      <div className="flex items-center justify-between gap-3">
        <h2 className="text-lg font-bold">{title}</h2>
        {action}
      </div>
      {children}
    </Card>
  );
}

/**
 * Label and value rows. A value from outside (a status, a path) may be one
 * long word: it wraps anywhere inside the card's width, and the labels keep
 * their own line instead of being squeezed to a letter a line.
 */
export function InfoRows({ rows }: { rows: ReadonlyArray<readonly [label: string, value: ReactNode]> }) {
  return (
    <dl className="grid grid-cols-[auto_minmax(0,1fr)] gap-x-4 gap-y-1 text-sm">
      {rows.map(([label, value]) => (
        <div key={label} className="contents">
          <dt className="whitespace-nowrap text-slate-500">{label}</dt>
          <dd className="font-medium [overflow-wrap:anywhere]" data-row={label}>
            {value}
          </dd>
        </div>
      ))}
    </dl>
  );
}

/** A failure in red; with `reveal` it scrolls into view when it appears (a failure beside a row of a long list). */
export function ErrorLine({ children, testId, reveal = false }: { children: ReactNode; testId?: string; reveal?: boolean }) {
  return (
    <p role="alert" data-testid={testId} ref={reveal ? revealOnShow : undefined} className="text-sm font-medium text-red-600">
      {children}
    </p>
  );
}

export function SmallButton({
  children,
  ...rest
}: { children: ReactNode } & React.ButtonHTMLAttributes<HTMLButtonElement>) {
  return (
    <button
      type="button"
      className="rounded-lg bg-slate-100 px-3 py-2 text-sm font-semibold text-slate-800 hover:bg-slate-200 disabled:cursor-not-allowed disabled:opacity-50"
      {...rest}
    >
      {children}
    </button>
  );
}

/** A labelled choice of the filter rows; options are [value, label] pairs. */
export function SelectField<T extends string>({
  label,
  value,
  options,
  onChange,
  testId,
}: {
  label: string;
  value: T;
  options: ReadonlyArray<readonly [T, string]>;
  onChange(value: NoInfer<T>): void;
  testId?: string;
}) {
  return (
    <label className="flex flex-col gap-1 text-sm font-semibold">
      {label}
      <select className={FIELD_CLASS} data-testid={testId} value={value} onChange={(event) => onChange(event.target.value as T)}>
        {options.map(([optionValue, optionLabel]) => (
          <option key={optionValue} value={optionValue}>
            {optionLabel}
          </option>
        ))}
      </select>
    </label>
  );
}
