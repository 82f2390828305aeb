// The library cards shown, the due window and the overview.
import type { WidgetSettingsFormProps } from "../../dashboard/widgetFramework";
import { ADJUST_HEIGHT_LABEL, draftFlag, SettingsCheckbox } from "../shared/SettingsCheckbox";
import { useIntegrationsOfType } from "../shared/useIntegrationsQuery";
import { idList, numberField, toggleId } from "../shared/idList";

export function LibraryLoansSettingsForm({ draft, update }: WidgetSettingsFormProps) {
  const { connections, showHint } = useIntegrationsOfType("lmscloud");
  const chosen = idList(draft.accountIds);
  const showOverview = draftFlag(draft, "showOverview", true);
  return (
    <div className="flex flex-col gap-4">
      <fieldset className="flex flex-col gap-1">
        <legend className="text-sm font-semibold text-slate-700">LMSCloud-Ausweise</legend>
        {connections.map((connection) => (
          <SettingsCheckbox
            key={connection.id}
            testId={`widget-setting-library-account-${connection.id}`}
            label={
              <span>
                <span className="block">{connection.name}</span>
                <span className="block text-xs text-slate-500">{`${connection.portalUrl} · ${connection.login}`}</span>
              </span>
            }
            checked={chosen.includes(connection.id)}
            onChange={(on) => update({ accountIds: toggleId(chosen, connection.id, on) })}
          />
        ))}
        {showHint && (
          <p data-testid="widget-setting-library-hint" className="text-sm text-amber-700">
            Bitte zuerst unter Elternmodus → Externe Verbindungen eine LMSCloud-Verbindung anlegen.
          </p>
        )}
      </fieldset>
      <label className="flex flex-col gap-1 text-sm font-medium text-slate-700">
        Rückgaben bis in
        <input
          type="number"
          min={0}
          max={365}
          data-testid="widget-setting-library-due-within-days"
          value={numberField(draft.dueWithinDays, 30)}
          onChange={(event) => update({ dueWithinDays: event.target.value === "" ? Number.NaN : Number(event.target.value) })}
          className="min-h-11 rounded-xl border border-slate-300 px-3"
        />
        <span className="text-xs font-normal text-slate-500">Nur Ausleihen anzeigen, deren Rückgabe bis in so vielen Tagen fällig ist.</span>
      </label>
      <SettingsCheckbox
        testId="widget-setting-library-show-overview"
        label="Übersicht anzeigen"
        checked={showOverview}
        onChange={(on) => update(on ? { showOverview: true } : { showOverview: false, expandable: false })}
      />
      {showOverview && (
        <SettingsCheckbox
          testId="widget-setting-library-expandable"
          label="Ausleihen einklappbar machen"
          checked={draftFlag(draft, "expandable", false)}
          onChange={(expandable) => update({ expandable })}
        />
      )}
      <SettingsCheckbox
        testId="widget-setting-adjust-height"
        label={ADJUST_HEIGHT_LABEL}
        checked={draftFlag(draft, "adjustHeight", true)}
        onChange={(adjustHeight) => update({ adjustHeight })}
      />
    </div>
  );
}
