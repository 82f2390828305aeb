// The WebUntis connection, the view and how changes and times are shown.
import type { WidgetSettingsFormProps } from "../../dashboard/widgetFramework";
import { ADJUST_HEIGHT_LABEL, draftFlag, SettingsCheckbox } from "../shared/SettingsCheckbox";
import { useIntegrationsOfType } from "../shared/useIntegrationsQuery";

const selectClass = "min-h-11 rounded-xl border border-slate-300 px-3";
const labelClass = "flex flex-col gap-1 text-sm font-medium text-slate-700";

export function WebuntisWidgetSettingsForm({ draft, update }: WidgetSettingsFormProps) {
  const { connections, showHint } = useIntegrationsOfType("webuntis");
  const connectionId = typeof draft.connectionId === "string" ? draft.connectionId : "";
  const chosen = connections.find((connection) => connection.id === connectionId);
  const daysAhead = typeof draft.daysAhead === "number" ? draft.daysAhead : 14;
  return (
    <div className="flex flex-col gap-4">
      <label className={labelClass}>
        WebUntis-Verbindung
        <select
          data-testid="widget-setting-webuntis-connection"
          value={connectionId}
          onChange={(event) => update({ connectionId: event.target.value })}
          className={selectClass}
        >
          <option value="">Keine Verbindung</option>
          {connections.map((connection) => (
            <option key={connection.id} value={connection.id}>
              {connection.name}
            </option>
          ))}
        </select>
      </label>
      {(chosen || showHint) && (
        <p data-testid="widget-setting-webuntis-connection-hint" className={chosen ? "text-sm text-slate-500" : "text-sm text-amber-700"}>
          {chosen ? `${chosen.schoolUrl} · Benutzer ${chosen.username}` : "Bitte zuerst unter Elternmodus → Externe Verbindungen anlegen."}
        </p>
      )}
      <label className={labelClass}>
        Ansicht
        <select
          data-testid="widget-setting-webuntis-view"
          value={draft.view === "DAY" ? "DAY" : "WEEK"}
          onChange={(event) => update({ view: event.target.value })}
          className={selectClass}
        >
          <option value="WEEK">Woche</option>
          <option value="DAY">Nur heute</option>
        </select>
      </label>
      <label className={labelClass}>
        Ausrichtung
        <select
          data-testid="widget-setting-webuntis-orientation"
          value={draft.orientation === "VERTICAL" ? "VERTICAL" : "HORIZONTAL"}
          onChange={(event) => update({ orientation: event.target.value })}
          className={selectClass}
        >
          <option value="HORIZONTAL">Tage oben</option>
          <option value="VERTICAL">Zeiten oben</option>
        </select>
      </label>
      <label className={labelClass}>
        Tage im Voraus abrufen
        <select
          data-testid="widget-setting-webuntis-days-ahead"
          value={String(daysAhead)}
          onChange={(event) => update({ daysAhead: Number(event.target.value) })}
          className={selectClass}
        >
          {[7, 14, 21].includes(daysAhead) ? null : <option value={String(daysAhead)}>{`${daysAhead} Tage`}</option>}
          <option value="7">7 Tage</option>
          <option value="14">14 Tage</option>
          <option value="21">21 Tage</option>
        </select>
      </label>
      <SettingsCheckbox
        testId="widget-setting-webuntis-highlight-changes"
        label="Änderungen hervorheben"
        checked={draftFlag(draft, "highlightChanges", true)}
        onChange={(highlightChanges) => update({ highlightChanges })}
      />
      <SettingsCheckbox
        testId="widget-setting-webuntis-separate-times"
        label="Uhrzeiten separat"
        checked={draftFlag(draft, "separateTimes", false)}
        onChange={(separateTimes) => update({ separateTimes })}
      />
      <SettingsCheckbox
        testId="widget-setting-adjust-height"
        label={ADJUST_HEIGHT_LABEL}
        checked={draftFlag(draft, "adjustHeight", false)}
        onChange={(adjustHeight) => update({ adjustHeight })}
      />
    </div>
  );
}
