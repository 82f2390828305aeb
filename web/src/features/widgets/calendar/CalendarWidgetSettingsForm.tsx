import type { ReactNode } from "react";
import type { WidgetSettingsFormProps } from "../../dashboard/widgetFramework";
import { useWidgetSettingsData } from "../../dashboard/widgetFramework";
import { FALLBACK_EVENT_COLOR } from "../../calendar/calendarModel";

const numberOr = (value: unknown, fallback: number) => (typeof value === "number" && Number.isFinite(value) ? value : fallback);

function Row({ label, htmlFor, children }: { label: string; htmlFor: string; children: ReactNode }) {
  return (
    <div className="flex flex-col gap-1">
      <label htmlFor={htmlFor} className="text-sm font-semibold text-slate-700">
        {label}
      </label>
      {children}
    </div>
  );
}

const inputClass = "rounded-xl border border-slate-300 bg-white px-3 py-2";

/** The settings of both calendar widgets; the agenda has two fields more. */
export function CalendarWidgetSettingsForm({ widget, draft, update }: WidgetSettingsFormProps) {
  const { calendars } = useWidgetSettingsData();
  const agenda = widget.widgetType === "calendar.agenda";
  const chosen = Array.isArray(draft.calendarIds) ? (draft.calendarIds as string[]) : [];
  const all = chosen.length === 0;

  // Clearing one calendar while all are chosen keeps all the others; no calendar left means all again.
  const toggle = (calendarId: string, checked: boolean) => {
    const from = all ? calendars.map((calendar) => calendar.id) : chosen;
    const next = checked ? [...from.filter((id) => id !== calendarId), calendarId] : from.filter((id) => id !== calendarId);
    update({ calendarIds: next });
  };

  return (
    <div className="flex flex-col gap-4">
      <Row label="Zeitraum" htmlFor="widget-setting-calendar-days">
        <select
          id="widget-setting-calendar-days"
          data-testid="widget-setting-calendar-days"
          className={inputClass}
          value={numberOr(draft.days, 7)}
          onChange={(change) => update({ days: Number(change.target.value) })}
        >
          <option value={1}>1 Tag</option>
          <option value={3}>3 Tage</option>
          <option value={7}>7 Tage</option>
        </select>
      </Row>
      {agenda && (
        <>
          <Row label="Max. Termine" htmlFor="widget-setting-calendar-max-events">
            <input
              id="widget-setting-calendar-max-events"
              data-testid="widget-setting-calendar-max-events"
              type="number"
              min={1}
              max={20}
              className={inputClass}
              value={numberOr(draft.maxEvents, 5)}
              onChange={(change) => update({ maxEvents: change.target.valueAsNumber })}
            />
          </Row>
          <Row label="Vergangene Termine anzeigen (Minuten)" htmlFor="widget-setting-calendar-show-overdue-minutes">
            <input
              id="widget-setting-calendar-show-overdue-minutes"
              data-testid="widget-setting-calendar-show-overdue-minutes"
              type="number"
              min={0}
              max={240}
              className={inputClass}
              value={numberOr(draft.showOverdueMinutes, 60)}
              onChange={(change) => update({ showOverdueMinutes: change.target.valueAsNumber })}
            />
          </Row>
        </>
      )}
      <label className="flex items-center gap-2 font-semibold">
        <input
          type="checkbox"
          data-testid="widget-setting-adjust-height"
          checked={draft.adjustHeight === true}
          onChange={(change) => update({ adjustHeight: change.target.checked })}
        />
        Höhe automatisch an Inhalt anpassen
      </label>
      <fieldset className="flex flex-col gap-2">
        <legend className="mb-1 text-sm font-semibold text-slate-700">Kalender</legend>
        <label className="flex items-center gap-2 font-semibold">
          <input
            type="checkbox"
            data-testid="widget-setting-calendar-all"
            checked={all}
            onChange={(change) => update({ calendarIds: change.target.checked ? [] : calendars.map((calendar) => calendar.id) })}
          />
          Alle erlaubten Kalender
        </label>
        {calendars.map((calendar) => (
          <label key={calendar.id} className="flex items-center gap-2 pl-6">
            <input
              type="checkbox"
              data-testid={`widget-setting-calendar-${calendar.id}`}
              checked={all || chosen.includes(calendar.id)}
              onChange={(change) => toggle(calendar.id, change.target.checked)}
            />
            <span aria-hidden="true" className="size-3 rounded-full" style={{ backgroundColor: calendar.color ?? FALLBACK_EVENT_COLOR }} />
            {calendar.name}
          </label>
        ))}
      </fieldset>
    </div>
  );
}
