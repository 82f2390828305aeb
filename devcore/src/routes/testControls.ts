// Controls for tests, mounted only with DEVCORE_TEST_CONTROLS=1: start over
// from the demo family (or from no family), push an event to every listener,
// read back the requests the API received (secrets already replaced),
// stage what the system pages show (many audit entries and log records, a
// hardware report, an update on offer), put a widget into a failing state
// (its status, or data the contract refuses), and set the football
// service's quota and today's first match for the football widget.
import { mkdirSync, writeFileSync } from "node:fs";
import { join } from "node:path";

import { idleInstall, quietHardware, type App } from "../app.ts";
import { VisionStatus, WidgetStatus } from "../contract.ts";
import { footballStandIn } from "../domain/footballStandIn.ts";
import { envelope } from "../events/hub.ts";
import { ApiError } from "../http/errors.ts";
import type { Router } from "../http/router.ts";
import { emptyState, type StoredWidget } from "../store/state.ts";

export function registerTestControls(router: Router, app: App): void {
  router.post("/reset", (ctx) => {
    const body = (ctx.body ?? {}) as { family?: unknown };
    app.store.replace(body.family === false ? emptyState() : app.options.seed());
    app.requestLog.length = 0;
    app.ceremonies.clear();
    app.kioskRoute = null;
    app.hardware = quietHardware();
    app.updateOffer = app.config.update;
    app.updateInstall = idleInstall();
    app.stagedArchive = null;
    footballStandIn.reset();
    return { data: { reset: true, family: app.state.family?.id ?? null } };
  });

  router.post("/events", (ctx) => {
    const body = (ctx.body ?? {}) as { name?: unknown; payload?: unknown; actorUserId?: unknown };
    if (typeof body.name !== "string" || body.name === "") throw new ApiError(400, "VALIDATION_ERROR", "name is required");
    const actor = typeof body.actorUserId === "string" ? body.actorUserId : null;
    const event = envelope(body.name, body.payload ?? {}, app.state.family?.id ?? null, actor, app.now());
    app.hub.broadcast(event);
    return { data: event };
  });

  // The football service's quota and today's first match, for the widget's refresh and polling.
  router.post("/football", (ctx) => {
    const body = (ctx.body ?? {}) as { remaining?: unknown; matchStatus?: unknown };
    if (body.remaining !== undefined) {
      if (!Number.isInteger(body.remaining) || (body.remaining as number) < 0 || (body.remaining as number) > footballStandIn.limit) {
        throw new ApiError(400, "VALIDATION_ERROR", `remaining must be a whole number from 0 to ${footballStandIn.limit}`);
      }
      footballStandIn.used = footballStandIn.limit - (body.remaining as number);
    }
    if (body.matchStatus !== undefined) {
      if (body.matchStatus !== null && body.matchStatus !== "LIVE" && body.matchStatus !== "FINISHED") {
        throw new ApiError(400, "VALIDATION_ERROR", "matchStatus must be LIVE, FINISHED or null");
      }
      footballStandIn.forcedStatus = body.matchStatus;
    }
    return { data: { remaining: footballStandIn.remaining, matchStatus: footballStandIn.forcedStatus } };
  });

  router.get("/requests", () => ({ data: app.requestLog }));

  const widgetOf = (widgetId: string): StoredWidget => {
    const widget = app.state.layouts.flatMap((layout) => layout.widgets).find((candidate) => candidate.id === widgetId);
    if (!widget) throw new ApiError(404, "NOT_FOUND", "Widget not found");
    return widget;
  };

  // {"status": "UNAVAILABLE"} shows a failing source, "STALE" old data, "READY" the normal state.
  router.post("/widgets/:widgetId/status", (ctx) => {
    const status = WidgetStatus.safeParse((ctx.body as { status?: unknown } | null)?.status);
    if (!status.success) throw new ApiError(400, "VALIDATION_ERROR", `status must be one of ${WidgetStatus.options.join(", ")}`);
    const widget = widgetOf(ctx.param("widgetId"));
    widget.status = status.data;
    app.store.touch();
    return { data: { id: widget.id, status: widget.status } };
  });

  // {"valid": false} sends the widget's data in a shape the contract refuses; {"valid": true} undoes it.
  router.post("/widgets/:widgetId/render-data", (ctx) => {
    const valid = (ctx.body as { valid?: unknown } | null)?.valid;
    if (typeof valid !== "boolean") throw new ApiError(400, "VALIDATION_ERROR", "valid must be true or false");
    const widget = widgetOf(ctx.param("widgetId"));
    if (valid) delete widget.invalidRenderData;
    else widget.invalidRenderData = true;
    app.store.touch();
    return { data: { id: widget.id, valid } };
  });

  router.delete("/requests", () => {
    app.requestLog.length = 0;
    return { data: { cleared: true } };
  });

  router.post("/audit-entries", (ctx) => {
    const count = wholeCount((ctx.body as { count?: unknown } | undefined)?.count);
    const anna = app.state.users[0] ?? null;
    for (let i = 0; i < count; i++) {
      app.audit(i % 3 === 0 ? null : anna, i % 2 === 0 ? "TASK_CREATED" : "NOTE_CREATED", i % 2 === 0 ? "TASK" : "NOTE_BOARD_ITEM", `staged-${i}`, { title: `Eintrag ${i + 1}` });
    }
    return { data: { added: count, total: app.state.auditLogs.length } };
  });

  // Records of the last hour, written where /system-logs reads them: the log directory when there is one.
  router.post("/system-logs", (ctx) => {
    const count = wholeCount((ctx.body as { count?: unknown } | undefined)?.count);
    const now = app.now().getTime();
    const records = Array.from({ length: count }, (_, i) => ({
      timestamp: new Date(now - (count - i) * 1000).toISOString(),
      component: "core" as const,
      stream: "stdout" as const,
      severity: "info" as const,
      message: `staged record ${i + 1}`,
      fields: { index: i + 1 },
      runtimeInstanceId: null,
      pid: 4242,
    }));
    if (app.config.logDir) {
      mkdirSync(app.config.logDir, { recursive: true });
      writeFileSync(join(app.config.logDir, `staged-${now}.jsonl`), records.map((record) => JSON.stringify(record)).join("\n") + "\n");
    } else {
      app.state.systemLogs.push(...records.map((record, i) => ({ ...record, id: `staged-${now}-${i + 1}` })));
    }
    return { data: { added: count } };
  });

  router.post("/hardware", (ctx) => {
    const body = (ctx.body ?? {}) as Record<string, unknown>;
    const merged = { ...app.hardware };
    for (const key of ["presence", "visionService", "camera", "display"] as const) {
      if (typeof body[key] === "object" && body[key] !== null) Object.assign((merged[key] = { ...merged[key] } as never), body[key]);
    }
    const checked = VisionStatus.safeParse({ settings: app.state.visionSettings, ...merged, camera: { ...merged.camera, selectedCameraId: null } });
    if (!checked.success) throw new ApiError(400, "VALIDATION_ERROR", "hardware report does not fit the contract");
    app.hardware = merged;
    return { data: app.hardware };
  });

  // An update on offer, with a small archive of its own in the data directory.
  router.post("/update-offer", (ctx) => {
    const version = (ctx.body as { version?: unknown } | undefined)?.version;
    if (typeof version !== "string" || !/^[0-9A-Za-z._-]{1,40}$/.test(version)) throw new ApiError(400, "VALIDATION_ERROR", "version must be a plain version text");
    const dir = join(app.config.dataDir, "devcore-offers");
    mkdirSync(dir, { recursive: true });
    const archivePath = join(dir, `offer-${version}.zip`);
    writeFileSync(archivePath, "staged update archive\n");
    app.updateOffer = { archivePath, version };
    app.updateInstall = idleInstall();
    return { data: app.updateOffer };
  });
}

const MAX_STAGED = 5000;

function wholeCount(value: unknown): number {
  if (typeof value !== "number" || !Number.isInteger(value) || value < 1 || value > MAX_STAGED) {
    throw new ApiError(400, "VALIDATION_ERROR", `count must be a whole number from 1 to ${MAX_STAGED}`);
  }
  return value;
}
