// Which timetable the widget shows, "today only" and the orientation.
import { useWidgetSettingsData, type WidgetSettingsFormProps } from "../../dashboard/widgetFramework";
import { draftFlag, SettingsCheckbox } from "../shared/SettingsCheckbox";

const selectClass = "min-h-11 rounded-xl border border-slate-300 px-3";

export function TimetableWidgetSettingsForm({ draft, update }: WidgetSettingsFormProps) {
  const { timetables } = useWidgetSettingsData();
  const chosen = typeof draft.timetableId === "string" ? draft.timetableId : (timetables[0]?.timetable.id ?? "");
  const orientation = draft.orientation === "VERTICAL" ? "VERTICAL" : "HORIZONTAL";
  return (
    <div className="flex flex-col gap-4">
      <label className="flex flex-col gap-1 text-sm font-medium text-slate-700">
        Stundenplan
        <select
          data-testid="widget-setting-timetable-id"
          value={chosen}
          onChange={(event) => update({ timetableId: event.target.value === "" ? null : event.target.value })}
          className={selectClass}
        >
          {timetables.length === 0 ? (
            <option value="">Kein Stundenplan</option>
          ) : (
            timetables.map((summary) => (
              <option key={summary.timetable.id} value={summary.timetable.id}>
                {`${summary.personName}: ${summary.timetable.name}`}
              </option>
            ))
          )}
        </select>
      </label>
      <SettingsCheckbox
        testId="widget-setting-timetable-current-day-only"
        label="Nur aktueller Tag"
        checked={draftFlag(draft, "showCurrentDayOnly", false)}
        onChange={(showCurrentDayOnly) => update({ showCurrentDayOnly })}
      />
      <label className="flex flex-col gap-1 text-sm font-medium text-slate-700">
        Ausrichtung
        <select
          data-testid="widget-setting-timetable-orientation"
          value={orientation}
          onChange={(event) => update({ orientation: event.target.value })}
          className={selectClass}
        >
          <option value="HORIZONTAL">Tage oben</option>
          <option value="VERTICAL">Zeiten oben</option>
        </select>
      </label>
    </div>
  );
}
