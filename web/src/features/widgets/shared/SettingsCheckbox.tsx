// One check box of a widget settings form; the forms show a setting's default
// when the draft does not hold it yet.
import type { ReactNode } from "react";

export interface SettingsCheckboxProps {
  testId: string;
  label: ReactNode;
  checked: boolean;
  onChange(checked: boolean): void;
}

export function SettingsCheckbox({ testId, label, checked, onChange }: SettingsCheckboxProps) {
  return (
    <label className="flex min-h-11 items-center gap-3 text-sm font-medium text-slate-700">
      <input
        type="checkbox"
        data-testid={testId}
        className="size-5 accent-slate-900"
        checked={checked}
        onChange={(event) => onChange(event.target.checked)}
      />
      <span>{label}</span>
    </label>
  );
}

/** A boolean of the draft, or its default when absent. */
export function draftFlag(draft: Record<string, unknown>, key: string, fallback: boolean): boolean {
  const value = draft[key];
  return typeof value === "boolean" ? value : fallback;
}

export const ADJUST_HEIGHT_LABEL = "Höhe automatisch an Inhalt anpassen";
