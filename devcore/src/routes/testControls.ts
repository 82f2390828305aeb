// Controls for tests, mounted only with DEVCORE_TEST_CONTROLS=1: start over
// from the demo family (or from no family), push an event to every listener,
// and read back the requests the API received (secrets already replaced).
import type { App } from "../app.ts";
import { envelope } from "../events/hub.ts";
import { ApiError } from "../http/errors.ts";
import type { Router } from "../http/router.ts";
import { emptyState } from "../store/state.ts";

export function registerTestControls(router: Router, app: App): void {
  router.post("/reset", (ctx) => {
    const body = (ctx.body ?? {}) as { family?: unknown };
    app.store.replace(body.family === false ? emptyState() : app.options.seed());
    app.requestLog.length = 0;
    app.ceremonies.clear();
    app.kioskRoute = null;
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

  router.get("/requests", () => ({ data: app.requestLog }));

  router.delete("/requests", () => {
    app.requestLog.length = 0;
    return { data: { cleared: true } };
  });
}
