// Health, diagnostics, restart and shutdown, synchronisation jobs, and the
// kiosk's route report.
import type { App } from "../app.ts";
import { hasPermission } from "../auth/permissions.ts";
import { verifyPin } from "../auth/secrets.ts";
import { integerOrText, SyncJobQuery, type HealthReport, type SyncJob } from "../contract.ts";
import type { RequestContext } from "../http/context.ts";
import { ApiError } from "../http/errors.ts";
import { data } from "../http/reply.ts";
import type { Router } from "../http/router.ts";
import { writeShutdownRequest } from "../systemRequests.ts";

const ROUTE_LIMIT = 2048;
const RESTART_DELAY_MS = 200;

export const supervisorMissing = () =>
  new ApiError(503, "RUNTIME_SUPERVISOR_NOT_AVAILABLE", "RUNTIME_SUPERVISOR_NOT_AVAILABLE: the core does not run under the supervisor");

export function registerSystemRoutes(router: Router, app: App): void {
  const counts = () => {
    const jobs = app.state.syncJobs;
    const of = (status: SyncJob["status"]) => jobs.filter((job) => job.status === status).length;
    return { PENDING: of("PENDING"), RUNNING: of("RUNNING"), RETRY_WAIT: of("RETRY_WAIT"), DONE: of("DONE"), FAILED: of("FAILED") };
  };

  router.get("/health", () => {
    const { PENDING, RETRY_WAIT, FAILED } = counts();
    const report: HealthReport = {
      status: "READY",
      service: "tovena-server",
      database: { status: "OK", journalMode: "wal", foreignKeys: true, busyTimeout: 5000, migrationsOk: true },
      sync: { status: FAILED > 0 ? "DEGRADED" : "OK", pendingSyncCount: PENDING + RETRY_WAIT, failedSyncCount: FAILED, connectivity: "ONLINE" },
      vision: { serviceConnected: false, status: "UNKNOWN", mode: "OFF", cameraConnected: false, lastSeenAt: null },
      timestamp: app.now().toISOString(),
    };
    return data(report);
  });

  router.get("/system/diagnostics", (ctx) => {
    ctx.userWith("admin.sync");
    const statusCounts = counts();
    const jobs = app.state.syncJobs;
    const open = jobs.filter((job) => job.status !== "DONE" && job.status !== "FAILED").sort((a, b) => a.createdAt.localeCompare(b.createdAt));
    const failed = jobs.filter((job) => job.status === "FAILED").sort((a, b) => b.updatedAt.localeCompare(a.updatedAt));
    const retries = jobs.map((job) => job.nextRetryAt).filter((at): at is string => at !== null).sort();
    const providerCounts: Record<string, number> = {};
    for (const job of jobs) providerCounts[job.provider] = (providerCounts[job.provider] ?? 0) + 1;
    return data({
      connectivity: "ONLINE",
      pendingSyncCount: statusCounts.PENDING + statusCounts.RETRY_WAIT,
      runningSyncCount: statusCounts.RUNNING,
      failedSyncCount: statusCounts.FAILED,
      sync: {
        nextRetryAt: retries[0] ?? null,
        oldestOpenJob: open[0] ?? null,
        latestFailedJob: failed[0] ?? null,
        statusCounts,
        providerCounts,
      },
      events: {
        websocket: {
          connectedClients: app.hub.connectedClients,
          lastBroadcastEventName: app.hub.lastBroadcastEventName,
          lastBroadcastClientCount: app.hub.lastBroadcastClientCount,
        },
        bus: { recent: app.hub.recent },
      },
      kiosk: app.kioskRoute,
    });
  });

  router.put("/kiosk/route", (ctx) => {
    const route = (ctx.body as { route?: unknown } | undefined)?.route;
    if (typeof route !== "string" || route.length > ROUTE_LIMIT) throw new ApiError(400, "VALIDATION_ERROR", "route must be a text");
    app.kioskRoute = { route, reportedAt: app.now().toISOString() };
    return data(app.kioskRoute);
  });

  // Restart and shutdown must be granted by name; "admin" alone does not do.
  router.post("/settings/restart", (ctx) => {
    const { user } = ctx.session();
    if (!hasPermission(user, "admin.runtimeRestart")) {
      app.audit(user, "RUNTIME_RESTART_DENIED", "SYSTEM", null);
      throw new ApiError(403, "RUNTIME_RESTART_PERMISSION_REQUIRED", "RUNTIME_RESTART_PERMISSION_REQUIRED");
    }
    if (!app.config.supervised) throw supervisorMissing();
    app.audit(user, "RUNTIME_RESTART_REQUESTED", "SYSTEM", null);
    // The supervisor restarts a core that ends; it ends once this reply is out.
    setTimeout(() => app.options.onRestartRequested?.(), RESTART_DELAY_MS);
    return data({ requested: true });
  });

  router.post("/settings/shutdown", (ctx) => {
    const { user } = ctx.session();
    const pin = (ctx.body as { pin?: unknown } | undefined)?.pin;
    const deny = (code: string) => {
      app.audit(user, "RUNTIME_SHUTDOWN_DENIED", "SYSTEM", null, { reason: code });
      return new ApiError(403, code, code);
    };
    if (!hasPermission(user, "admin.runtimeShutdown")) throw deny("RUNTIME_SHUTDOWN_PERMISSION_REQUIRED");
    if (typeof pin !== "string" || !verifyPin(pin, user.pinHash)) throw deny("RUNTIME_SHUTDOWN_PIN_INVALID");
    if (!app.config.supervised) throw supervisorMissing();
    const request = writeShutdownRequest(app.config.runtimeDir, { userId: user.id, familyId: user.familyId }, "Beenden über die Systemseite");
    app.audit(user, "RUNTIME_SHUTDOWN_REQUESTED", "SYSTEM", null, { requestId: request.requestId });
    return data({ requested: true, requestId: request.requestId });
  });

  const syncManager = (ctx: RequestContext) => ctx.userWith("admin.sync");

  router.get("/sync/jobs", (ctx) => {
    syncManager(ctx);
    const query = ctx.queryInput(SyncJobQuery.extend({ limit: integerOrText(1, 100).optional() }));
    const jobs = app.state.syncJobs
      .filter((job) => (query.status === undefined || job.status === query.status) && (query.operation === undefined || job.operation === query.operation))
      .filter((job) => (query.provider === undefined || job.provider === query.provider) && (query.entityType === undefined || job.entityType === query.entityType))
      .sort((a, b) => b.updatedAt.localeCompare(a.updatedAt));
    return { data: jobs.slice(0, query.limit ?? 50), meta: { count: jobs.length } };
  });

  router.post("/sync/retry-failed", (ctx) => {
    const user = syncManager(ctx);
    const at = app.now().toISOString();
    const failed = app.state.syncJobs.filter((job) => job.status === "FAILED");
    for (const job of failed) {
      job.status = "PENDING";
      job.nextRetryAt = at;
      job.updatedAt = at;
    }
    app.audit(user, "SYNC_MANUAL_RETRY", "SYNC_JOB", null, { retried: failed.length });
    return data({ retried: failed.length });
  });
}
