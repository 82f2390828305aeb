import { Link } from "react-router";
import type { HealthReport } from "../../contract";
import type { LastAnswer } from "../../lib/lastAnswer";
import { jobText, providerLine, statusLine, type DiagnosticsView } from "./diagnosticsView";
import { shortDateTime } from "./format";
import { InfoRows, SmallButton, SystemCard } from "./SystemCard";

export interface DiagnoseCardProps {
  health: LastAnswer<HealthReport>;
  view: DiagnosticsView;
  maySync: boolean;
  onReload(): void;
  onRetry(): void;
  retrying: boolean;
}

/** A row of the last health answer: its value, the Part's text before any answer, or what a failed check leaves known. */
function healthRow(health: LastAnswer<HealthReport>, value: (report: HealthReport) => string, before: string, failed: string): string {
  if (health.kind === "success") return value(health.data);
  return health.kind === "failure" ? failed : before;
}

export function DiagnoseCard({ health, view, maySync, onReload, onRetry, retrying }: DiagnoseCardProps) {
  return (
    <SystemCard
      title="Diagnose"
      testId="system-diagnose-card"
      action={maySync ? <SmallButton onClick={onReload}>Aktualisieren</SmallButton> : undefined}
    >
      <InfoRows
        rows={[
          ["Core", healthRow(health, (report) => report.status, "STARTING", "Nicht erreichbar")],
          ["DB", healthRow(health, (report) => report.database.status, "OK", "Unbekannt")],
          ["Online", view.connectivity],
          ["Pending Sync", view.pending],
          ["Running Sync", view.running],
          ["Failed Sync", view.failed],
          ["Nächster Retry", shortDateTime(view.nextRetryAt)],
          ["Ältester offener Job", jobText(view.oldestOpenJob)],
          ["Letzter Fehler", jobText(view.latestFailedJob)],
        ]}
      />
      {view.hasSync && (
        <div className="text-sm text-slate-600">
          <p>Status: {statusLine(view)}</p>
          <p>Provider: {providerLine(view)}</p>
        </div>
      )}
      {maySync && (
        <div className="flex flex-wrap items-center gap-3">
          <SmallButton data-testid="system-retry-sync-button" disabled={retrying} onClick={onRetry}>
            Erneut synchronisieren
          </SmallButton>
          <Link data-testid="system-sync-details-link" to="/parent/settings/system/sync" className="text-sm font-semibold text-blue-700">
            Details
          </Link>
        </div>
      )}
    </SystemCard>
  );
}
