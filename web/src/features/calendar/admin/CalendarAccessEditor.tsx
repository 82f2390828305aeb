import type { CalendarAccessInput, User } from "../../../contract";

export type AccessMap = Record<string, CalendarAccessInput>;

const RIGHTS = [
  ["canView", "View"],
  ["canCreate", "Create"],
  ["canEdit", "Edit"],
  ["canDelete", "Delete"],
] as const;

const NO_RIGHTS = { canView: false, canCreate: false, canEdit: false, canDelete: false };

/** The entries that grant anything, as the calendar requests send them. */
export function accessList(map: AccessMap): CalendarAccessInput[] {
  return Object.values(map).filter((entry) => entry.canView || entry.canCreate || entry.canEdit || entry.canDelete);
}

export function accessMapOf(entries: readonly CalendarAccessInput[]): AccessMap {
  return Object.fromEntries(
    entries.map(({ userId, canView, canCreate, canEdit, canDelete }) => [userId, { userId, canView, canCreate, canEdit, canDelete }]),
  );
}

export function CalendarAccessEditor({ users, value, onChange }: { users: readonly User[]; value: AccessMap; onChange: (next: AccessMap) => void }) {
  return (
    <fieldset className="flex flex-col gap-3">
      <legend className="mb-2 text-lg font-bold">Benutzer und Rechte</legend>
      {users.map((user) => {
        const entry = value[user.id] ?? { userId: user.id, ...NO_RIGHTS };
        return (
          <div key={user.id} data-testid={`calendar-access-${user.id}`} className="flex flex-wrap items-center gap-x-5 gap-y-2 rounded-xl bg-slate-50 p-3">
            <span className="min-w-24 font-semibold">{user.displayName}</span>
            {RIGHTS.map(([right, label]) => (
              <label key={right} className="flex items-center gap-2">
                <input
                  type="checkbox"
                  data-testid={`calendar-access-${user.id}-${right}`}
                  checked={entry[right]}
                  onChange={(change) => onChange({ ...value, [user.id]: { ...entry, [right]: change.target.checked } })}
                />
                {label}
              </label>
            ))}
          </div>
        );
      })}
    </fieldset>
  );
}
