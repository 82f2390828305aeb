import { useSessionStore } from "../../session/sessionStore";
import type { DiagnosticsView } from "./diagnosticsView";
import { localTime } from "./format";
import { InfoRows, SmallButton, SystemCard } from "./SystemCard";

const RECENT_SHOWN = 5;

export function LiveEventsCard({ view, maySync, loading, onReload }: { view: DiagnosticsView; maySync: boolean; loading: boolean; onReload(): void }) {
  const socketStatus = useSessionStore((state) => state.eventSocketStatus);
  const lastName = useSessionStore((state) => state.lastUiEventName);
  const lastAt = useSessionStore((state) => state.lastUiEventAt);
  const gesture = useSessionStore((state) => state.lastUiGestureSummary);
  return (
    <SystemCard
      title="Live Events"
      testId="system-live-events-card"
      action={
        maySync ? (
          <SmallButton disabled={loading} onClick={onReload}>
            Aktualisieren
          </SmallButton>
        ) : undefined
      }
    >
      <InfoRows
        rows={[
          ["UI WebSocket", socketStatus],
          ["UI Event", lastName ? `${lastName} ${localTime(lastAt)}` : "-"],
          ["UI Geste", gesture ?? "-"],
          ["Server Clients", view.connectedClients],
          [
            "Broadcast",
            view.lastBroadcastEventName ? `${view.lastBroadcastEventName} an ${view.lastBroadcastClientCount ?? 0}` : "-",
          ],
        ]}
      />
      {view.recent !== null &&
        (view.recent.length === 0 ? (
          <p className="text-sm text-slate-500">Keine Events empfangen.</p>
        ) : (
          <ul className="flex flex-col gap-1 text-sm">
            {view.recent.slice(0, RECENT_SHOWN).map((event, index) => (
              <li key={`${event.name}-${index}`} className="flex flex-wrap gap-2">
                <span className="font-semibold">{event.name}</span>
                <span className="text-slate-500">{localTime(event.receivedAt)}</span>
                <span className="break-all text-slate-600">{event.payloadSummary}</span>
              </li>
            ))}
          </ul>
        ))}
    </SystemCard>
  );
}
