// Week start, the people shown (all active ones by default) and the height rule.
import type { Weekday } from "../../../contract";
import { useWidgetSettingsData, type WidgetSettingsFormProps } from "../../dashboard/widgetFramework";
import { ADJUST_HEIGHT_LABEL, draftFlag, SettingsCheckbox } from "../shared/SettingsCheckbox";
import { togglePerson } from "./starsSummary";

const WEEKDAYS: Array<[Weekday, string]> = [
  ["MONDAY", "Montag"],
  ["TUESDAY", "Dienstag"],
  ["WEDNESDAY", "Mittwoch"],
  ["THURSDAY", "Donnerstag"],
  ["FRIDAY", "Freitag"],
  ["SATURDAY", "Samstag"],
  ["SUNDAY", "Sonntag"],
];

export function StarsSummarySettingsForm({ draft, update }: WidgetSettingsFormProps) {
  const { users } = useWidgetSettingsData();
  const weekStart = typeof draft.weekStartsOn === "string" ? draft.weekStartsOn : "MONDAY";
  const chosen = Array.isArray(draft.personIds) ? draft.personIds.filter((id): id is string => typeof id === "string") : [];
  const allIds = users.map((user) => user.id);
  return (
    <div className="flex flex-col gap-4">
      <label className="flex flex-col gap-1 text-sm font-medium text-slate-700">
        Wochenstart
        <select
          data-testid="widget-setting-stars-week-start"
          value={weekStart}
          onChange={(event) => update({ weekStartsOn: event.target.value })}
          className="min-h-11 rounded-xl border border-slate-300 px-3"
        >
          {WEEKDAYS.map(([value, label]) => (
            <option key={value} value={value}>
              {label}
            </option>
          ))}
        </select>
      </label>
      <fieldset className="flex flex-col gap-1">
        <legend className="text-sm font-medium text-slate-700">Personen</legend>
        <SettingsCheckbox
          testId="widget-setting-stars-all-people"
          label="Alle aktiven Personen"
          checked={chosen.length === 0}
          onChange={(on) => update({ personIds: on ? [] : allIds })}
        />
        {users.map((user) => (
          <SettingsCheckbox
            key={user.id}
            testId={`widget-setting-stars-person-${user.id}`}
            label={
              <span className="flex items-center gap-2">
                <span aria-hidden="true" className="size-3 rounded-full" style={{ backgroundColor: user.color ?? "#64748b" }} />
                {user.displayName}
              </span>
            }
            checked={chosen.length === 0 || chosen.includes(user.id)}
            onChange={(on) => update({ personIds: togglePerson(chosen, allIds, user.id, on) })}
          />
        ))}
      </fieldset>
      <SettingsCheckbox
        testId="widget-setting-adjust-height"
        label={ADJUST_HEIGHT_LABEL}
        checked={draftFlag(draft, "adjustHeight", true)}
        onChange={(adjustHeight) => update({ adjustHeight })}
      />
    </div>
  );
}
