// The canteen connections shown, reservations and bookings, and the booking window.
import type { WidgetSettingsFormProps } from "../../dashboard/widgetFramework";
import { idList, numberField, toggleId } from "../shared/idList";
import { ADJUST_HEIGHT_LABEL, draftFlag, SettingsCheckbox } from "../shared/SettingsCheckbox";
import { useIntegrationsOfType } from "../shared/useIntegrationsQuery";

export function PcaCanteenSettingsForm({ draft, update }: WidgetSettingsFormProps) {
  const { connections, showHint } = useIntegrationsOfType("pca_kantine");
  const chosen = idList(draft.integrationIds);
  const showReservations = draftFlag(draft, "showReservations", true);
  const showBookings = draftFlag(draft, "showBookings", true);
  return (
    <div className="flex flex-col gap-4">
      <fieldset className="flex flex-col gap-1">
        <legend className="text-sm font-semibold text-slate-700">PCA-Kantinenverbindungen</legend>
        {connections.map((connection) => (
          <SettingsCheckbox
            key={connection.id}
            testId={`widget-setting-pca-canteen-account-${connection.id}`}
            label={
              <span>
                <span className="block">{connection.name}</span>
                <span className="block text-xs text-slate-500">
                  {`${connection.username}${connection.clientId !== null ? ` · Client-ID ${connection.clientId}` : ""}`}
                </span>
              </span>
            }
            checked={chosen.includes(connection.id)}
            onChange={(on) => update({ integrationIds: toggleId(chosen, connection.id, on) })}
          />
        ))}
        {showHint && (
          <p data-testid="widget-setting-pca-canteen-hint" className="text-sm text-amber-700">
            Bitte zuerst unter Elternmodus → Externe Verbindungen eine PCA-Kantinenverbindung anlegen.
          </p>
        )}
      </fieldset>
      <SettingsCheckbox
        testId="widget-setting-pca-canteen-show-reservations"
        label="Reservierungen anzeigen"
        checked={showReservations}
        onChange={(on) => update({ showReservations: on })}
      />
      <SettingsCheckbox
        testId="widget-setting-pca-canteen-show-bookings"
        label="Zeige Buchungen"
        checked={showBookings}
        onChange={(on) => update({ showBookings: on })}
      />
      {!showReservations && !showBookings && (
        <p data-testid="widget-setting-pca-canteen-mode-error" className="text-sm text-red-600">
          Bitte Reservierungen oder Buchungen anzeigen.
        </p>
      )}
      {showBookings && (
        <label className="flex flex-col gap-1 text-sm font-medium text-slate-700">
          Buchungen der letzten Tage
          <input
            type="number"
            min={1}
            max={30}
            data-testid="widget-setting-pca-canteen-booking-days"
            value={numberField(draft.bookingDays, 14)}
            onChange={(event) => update({ bookingDays: event.target.value === "" ? Number.NaN : Number(event.target.value) })}
            className="min-h-11 rounded-xl border border-slate-300 px-3"
          />
          <span className="text-xs font-normal text-slate-500">Maximal 30 Tage.</span>
        </label>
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
