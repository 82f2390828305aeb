// The core's diagnostics reply, read field by field: the reply is only
// required to be an object, so a field of the wrong type counts as missing
// and the card shows its value from before an answer.
import type { SystemDiagnostics } from "../../api/system";

export interface JobView {
  provider: string;
  entityName: string | null;
  entityId: string;
  status: string;
}

export interface BusEventView {
  name: string;
  receivedAt: string | null;
  payloadSummary: string;
}

export interface DiagnosticsView {
  connectivity: string;
  pending: number;
  running: number;
  failed: number;
  nextRetryAt: string | null;
  oldestOpenJob: JobView | null;
  latestFailedJob: JobView | null;
  hasSync: boolean;
  statusCounts: Record<"PENDING" | "RUNNING" | "RETRY_WAIT" | "DONE" | "FAILED", number>;
  providerCounts: Array<[string, number]>;
  connectedClients: number;
  lastBroadcastEventName: string | null;
  lastBroadcastClientCount: number | null;
  recent: BusEventView[] | null;
}

function record(value: unknown): Record<string, unknown> | null {
  return typeof value === "object" && value !== null && !Array.isArray(value) ? (value as Record<string, unknown>) : null;
}
const count = (value: unknown): number => (typeof value === "number" && Number.isFinite(value) ? value : 0);
const textOr = <T,>(value: unknown, fallback: T): string | T => (typeof value === "string" ? value : fallback);

function jobView(value: unknown): JobView | null {
  const job = record(value);
  if (!job) return null;
  return {
    provider: textOr(job.provider, "-"),
    entityName: textOr(job.entityName, null),
    entityId: textOr(job.entityId, "-"),
    status: textOr(job.status, "-"),
  };
}

/** "<provider> · <entityName, else entityId> · <status>", or "-". */
export function jobText(job: JobView | null): string {
  if (!job) return "-";
  return `${job.provider} · ${job.entityName || job.entityId} · ${job.status}`;
}

export function readDiagnostics(reply: SystemDiagnostics | undefined): DiagnosticsView {
  const root = record(reply) ?? {};
  const sync = record(root.sync);
  const counts = record(sync?.statusCounts) ?? {};
  const providers = record(sync?.providerCounts) ?? {};
  const events = record(root.events);
  const socket = record(events?.websocket) ?? {};
  const bus = record(events?.bus);
  const recent = Array.isArray(bus?.recent)
    ? bus.recent
        .map(record)
        .filter((entry): entry is Record<string, unknown> => entry !== null)
        .map((entry) => ({
          name: textOr(entry.name, "-"),
          receivedAt: textOr(entry.receivedAt, null),
          payloadSummary: textOr(entry.payloadSummary, ""),
        }))
    : null;
  return {
    connectivity: textOr(root.connectivity, "ONLINE"),
    pending: count(root.pendingSyncCount),
    running: count(root.runningSyncCount),
    failed: count(root.failedSyncCount),
    nextRetryAt: textOr(sync?.nextRetryAt, null),
    oldestOpenJob: jobView(sync?.oldestOpenJob),
    latestFailedJob: jobView(sync?.latestFailedJob),
    hasSync: sync !== null,
    statusCounts: {
      PENDING: count(counts.PENDING),
      RUNNING: count(counts.RUNNING),
      RETRY_WAIT: count(counts.RETRY_WAIT),
      DONE: count(counts.DONE),
      FAILED: count(counts.FAILED),
    },
    providerCounts: Object.entries(providers).map(([name, value]) => [name, count(value)]),
    connectedClients: count(socket.connectedClients),
    lastBroadcastEventName: textOr(socket.lastBroadcastEventName, null),
    lastBroadcastClientCount: typeof socket.lastBroadcastClientCount === "number" ? socket.lastBroadcastClientCount : null,
    recent,
  };
}

export function statusLine(view: DiagnosticsView): string {
  const c = view.statusCounts;
  return `Offen ${c.PENDING}, läuft ${c.RUNNING}, wartet ${c.RETRY_WAIT}, fertig ${c.DONE}, Fehler ${c.FAILED}`;
}

export function providerLine(view: DiagnosticsView): string {
  return view.providerCounts.length === 0 ? "-" : view.providerCounts.map(([name, n]) => `${name} ${n}`).join(", ");
}
