import { CheckCircle2 } from "lucide-react";
import { Button } from "../../../ui/Button";
import { openExternalUrl } from "./googleRedirect";
import type { GoogleConnect } from "./useGoogleConnect";

const STEPS = [
  "Erzeuge die Google-URL und öffne sie im Systembrowser. Google fragt nach Kalenderzugriff.",
  "Nach der Freigabe kehrst du zum Kiosk zurück. Der Account wird automatisch verbunden.",
  "Wähle danach den Google-Kalender aus, setze Rechte und speichere. Beim Speichern wird direkt synchronisiert.",
];

export function GoogleConnectPanel({ flow }: { flow: GoogleConnect }) {
  if (flow.accountId) {
    return (
      <div className="flex flex-col gap-3">
        <div className="flex items-start gap-3 rounded-xl border border-green-300 bg-green-50 p-3 text-green-900">
          <CheckCircle2 aria-hidden="true" className="mt-0.5 size-5 shrink-0" />
          <div>
            <p className="font-semibold">Google ist verbunden</p>
            <p className="text-sm">Wähle jetzt den Google-Kalender aus, der in Tovena erscheinen soll.</p>
          </div>
        </div>
        {flow.offered.length > 0 ? (
          <label className="flex flex-col gap-1">
            <span className="text-sm font-semibold text-slate-700">Google Kalender auswählen</span>
            <select
              data-testid="google-calendar-select"
              className="rounded-xl border border-slate-300 bg-white px-3 py-2"
              value={flow.chosenId ?? ""}
              onChange={(change) => flow.choose(change.target.value)}
            >
              {flow.offered.map((entry) => (
                <option key={entry.id} value={entry.id}>
                  {entry.readOnly ? `${entry.name} (Read-only)` : entry.name}
                </option>
              ))}
            </select>
          </label>
        ) : (
          <p className="text-slate-500">Keine Google-Kalender gefunden.</p>
        )}
      </div>
    );
  }
  const typing = flow.code.trim() !== "";
  return (
    <div className="flex flex-col gap-4">
      <h2 className="text-lg font-bold">Google Kalender verbinden</h2>
      <ol className="flex flex-col gap-2 text-slate-700">
        {STEPS.map((text, index) => (
          <li key={text}>
            <strong>{`${index + 1}.`}</strong> {text}
          </li>
        ))}
      </ol>
      {!typing && (
        <div className="flex flex-wrap gap-3">
          <Button data-testid="google-auth-url-button" disabled={flow.urlPending} onClick={flow.requestUrl}>
            Google-URL erzeugen
          </Button>
          {flow.authUrl && (
            <Button variant="secondary" data-testid="google-open-button" onClick={() => flow.authUrl && openExternalUrl(flow.authUrl)}>
              Google öffnen
            </Button>
          )}
        </div>
      )}
      <label className="flex flex-col gap-1">
        <span className="text-sm font-semibold text-slate-700">Google Code (Fallback)</span>
        <textarea
          data-testid="google-code-input"
          rows={2}
          className="rounded-xl border border-slate-300 bg-white px-3 py-2"
          value={flow.code}
          onChange={(change) => flow.setCode(change.target.value)}
        />
      </label>
      <div>
        <Button variant="secondary" data-testid="google-code-button" disabled={flow.code.trim() === "" || flow.connectPending} onClick={flow.connectByCode}>
          Code verbinden
        </Button>
      </div>
      {flow.waiting && <p className="text-slate-600">Warte auf Google-Callback im lokalen Core.</p>}
      {flow.failed && (
        <p data-testid="google-connect-error" className="text-sm font-semibold text-red-700">
          {`Google-Flow konnte nicht abgeschlossen werden. ${flow.outcomeError ? `Details: ${flow.outcomeError}` : "Prüfe `.env`, Redirect URI und Google Cloud OAuth-Konfiguration."}`}
        </p>
      )}
    </div>
  );
}
