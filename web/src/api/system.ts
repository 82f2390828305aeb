// Health, diagnostics, backups, updates, restart and shutdown, sync jobs,
// logs, the audit log and the kiosk's route report.
import {
  AuditLogEntry,
  DataEnvelope,
  HealthReport,
  SyncJob,
  SystemLogEntry,
  type AuditLogQuery,
  type SyncJobQuery,
  type SyncJob as SyncJobRecord,
  type SystemLogQuery,
} from "../contract/index.js";
import { type CoreHttp, handChecked, isObjectValue, listEnvelopeOf, pageOf, tokenHeaders } from "./http.js";

// The free-form replies of the system page. Only their shape is checked, so
// every field is optional here: a page must cope with any of them missing.
export interface SystemDiagnostics {
  connectivity?: string;
  pendingSyncCount?: number;
  runningSyncCount?: number;
  failedSyncCount?: number;
  sync?: {
    nextRetryAt?: string | null;
    oldestOpenJob?: SyncJobRecord | null;
    latestFailedJob?: SyncJobRecord | null;
    statusCounts?: Record<string, number>;
    providerCounts?: Record<string, number>;
  };
  events?: {
    websocket?: {
      connectedClients?: number;
      lastBroadcastEventName?: string | null;
      lastBroadcastClientCount?: number | null;
    };
    bus?: { recent?: Array<{ name: string; receivedAt: string; payloadSummary: string }> };
  };
}

export interface Backup {
  fileName?: string;
  filePath?: string;
  createdAt?: string;
}

export interface CoreUpdateState {
  configured?: boolean;
  updateAvailable?: boolean;
  currentVersion?: string | null;
  latestVersion?: string | null;
  restartRequired?: boolean;
}

export interface CoreUpdateInstallStatus {
  phase?: string;
  phaseText?: string | null;
  targetVersion?: string | null;
  error?: string | null;
  restartRequired?: boolean;
}

export type FreeFormReply = Record<string, unknown>;

const HealthEnvelope = DataEnvelope(HealthReport);
const readDiagnostics = handChecked<SystemDiagnostics>(isObjectValue, "TOVENA_DIAGNOSTICS_INVALID");
const readBackups = handChecked<Backup[]>(Array.isArray, "TOVENA_BACKUPS_INVALID");
const readBackup = handChecked<Backup>(isObjectValue, "TOVENA_BACKUP_INVALID");
const readRestore = handChecked<FreeFormReply>(isObjectValue, "TOVENA_RESTORE_INVALID");
const readUpdateState = handChecked<CoreUpdateState>(isObjectValue, "TOVENA_UPDATE_STATE_INVALID");
const readInstall = handChecked<CoreUpdateInstallStatus>(isObjectValue, "TOVENA_UPDATE_INSTALL_INVALID");
const readInstallStatus = handChecked<CoreUpdateInstallStatus>(isObjectValue, "TOVENA_UPDATE_STATUS_INVALID");
const readUpdateRestart = handChecked<FreeFormReply>(isObjectValue, "TOVENA_UPDATE_RESTART_INVALID");
const readRestart = handChecked<FreeFormReply>(isObjectValue, "TOVENA_RESTART_INVALID");
const readShutdown = handChecked<FreeFormReply>(isObjectValue, "TOVENA_SHUTDOWN_INVALID");
const readSyncRetry = handChecked<FreeFormReply>(isObjectValue, "TOVENA_SYNC_RETRY_INVALID");
const readSyncJobs = listEnvelopeOf(SyncJob);
const readLogs = pageOf(SystemLogEntry);
const readAudit = pageOf(AuditLogEntry);

export function systemApi(http: CoreHttp) {
  const post = (pathText: string, token: string, body?: unknown) =>
    http.send("POST", pathText, { body, headers: tokenHeaders(token) });
  const get = (pathText: string, token: string) => http.send("GET", pathText, { headers: tokenHeaders(token) });
  return {
    /** A plain GET without any header; the whole envelope is returned. */
    async health() {
      const response = await http.sendRaw("/health", {});
      return HealthEnvelope.parse(await response.json());
    },
    async setKioskRoute(route: string): Promise<void> {
      await http.send("PUT", "/kiosk/route", { body: { route } });
    },
    async systemDiagnostics(token: string) {
      return readDiagnostics(await get("/system/diagnostics", token));
    },
    async listBackups(token: string) {
      return readBackups(await get("/backup", token));
    },
    async createBackup(token: string) {
      return readBackup(await post("/backup", token));
    },
    async restoreBackup(filePath: string, token: string) {
      return readRestore(await post("/backup/restore", token, { filePath }));
    },
    async getUpdateState(token: string) {
      return readUpdateState(await get("/update/state", token));
    },
    async startUpdateInstall(token: string) {
      return readInstall(await post("/update/install", token));
    },
    async getUpdateInstallStatus(token: string) {
      return readInstallStatus(await get("/update/install-status", token));
    },
    async restartForUpdate(token: string) {
      return readUpdateRestart(await post("/update/restart", token));
    },
    async restartSystem(token: string) {
      return readRestart(await post("/settings/restart", token));
    },
    async shutdownSystem(pin: string, token: string) {
      return readShutdown(await post("/settings/shutdown", token, { pin }));
    },
    async retryFailedSync(token: string) {
      return readSyncRetry(await post("/sync/retry-failed", token));
    },
    async listSyncJobs(query: SyncJobQuery, token: string) {
      return readSyncJobs(
        await http.send("GET", "/sync/jobs", {
          query: [
            ["status", query.status],
            ["provider", query.provider],
            ["entityType", query.entityType],
            ["operation", query.operation],
            ["limit", query.limit],
          ],
          headers: tokenHeaders(token),
        }),
      );
    },
    async listSystemLogs(query: SystemLogQuery, token: string) {
      return readLogs(
        await http.send("GET", "/system-logs", {
          query: [
            ["component", query.component],
            ["severity", query.severity],
            ["query", query.query],
            ["from", query.from],
            ["to", query.to],
            ["limit", query.limit],
            ["cursor", query.cursor],
          ],
          headers: tokenHeaders(token),
        }),
      );
    },
    async listAuditLogs(query: AuditLogQuery, token: string) {
      return readAudit(
        await http.send("GET", "/audit-logs", {
          query: [
            ["actorUserId", query.actorUserId],
            ["entityType", query.entityType],
            ["actionGroup", query.actionGroup],
            ["action", query.action],
            ["from", query.from],
            ["to", query.to],
            ["limit", query.limit],
            ["cursor", query.cursor],
          ],
          headers: tokenHeaders(token),
        }),
      );
    },
  };
}
