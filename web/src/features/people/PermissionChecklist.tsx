import { ALL_PERMISSION_KEYS, type PermissionKey } from "../../contract";

export interface PermissionChecklistProps {
  checked: readonly PermissionKey[];
  /** Keys the session may change; the others are shown but locked. */
  grantable: readonly PermissionKey[];
  /** Keys locked whatever the session holds (the last admin's "admin"). */
  locked: readonly PermissionKey[];
  onToggle(key: PermissionKey, checked: boolean): void;
}

export function PermissionChecklist({ checked, grantable, locked, onToggle }: PermissionChecklistProps) {
  return (
    <fieldset className="flex flex-col gap-3">
      <legend className="mb-2 text-lg font-bold">Rechte</legend>
      <div className="grid grid-cols-1 gap-2 sm:grid-cols-2 lg:grid-cols-3">
        {ALL_PERMISSION_KEYS.map((key) => (
          <label key={key} className="flex min-h-10 items-center gap-3 rounded-lg px-2 hover:bg-slate-50">
            <input
              type="checkbox"
              data-testid={`person-permission-${key}`}
              checked={checked.includes(key)}
              disabled={!grantable.includes(key) || locked.includes(key)}
              onChange={(event) => onToggle(key, event.target.checked)}
              className="size-5"
            />
            <span className="font-mono text-sm">{key}</span>
          </label>
        ))}
      </div>
    </fieldset>
  );
}
