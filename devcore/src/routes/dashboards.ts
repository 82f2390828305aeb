// The two dashboards, the widget catalogue, layouts and their widgets.
import * as z from "zod";

import type { App } from "../app.ts";
import { hasPermission } from "../auth/permissions.ts";
import type { Session } from "../auth/sessions.ts";
import { AddWidgetRequest, DashboardScope, WidgetMoveInput, WidgetPatch } from "../contract.ts";
import { familyDashboard, personalDashboard, prepareDay } from "../domain/dashboards.ts";
import { adoptLocation } from "../domain/weatherPlaces.ts";
import { freePosition, layoutView, newWidget, publishedLayout, sameScope, widgetCatalog, WIDGET_KINDS } from "../domain/widgets.ts";
import type { RequestContext } from "../http/context.ts";
import { ApiError, conflict, forbidden, notFound, validationFailed } from "../http/errors.ts";
import { data, list } from "../http/reply.ts";
import type { Router } from "../http/router.ts";
import type { StoredLayout, StoredUser, StoredWidget } from "../store/state.ts";
import { newId } from "../time.ts";

// The scope travels as two query values; the record is checked as a scope.
const LayoutQuery = z.object({
  scopeType: z.string().optional(),
  userId: z.string().optional(),
  status: z.enum(["PUBLISHED", "DRAFT"]).default("PUBLISHED"),
});

export function registerDashboardRoutes(router: Router, app: App): void {
  const zone = () => app.state.family?.timezone ?? "Europe/Berlin";
  const view = (layout: StoredLayout) => data(layoutView(layout, app.state, app.now(), zone()));

  const mayEdit = (session: Session | undefined, scope: DashboardScope) => {
    if (!session) throw new ApiError(401, "UNAUTHORIZED", "Editing a dashboard needs a session");
    const { user } = session;
    if (hasPermission(user, "dashboard.editFamily")) return user;
    if (scope.type === "USER" && scope.userId === user.id && hasPermission(user, "dashboard.editOwn")) return user;
    throw forbidden("Missing permission: dashboard.editFamily");
  };
  const editor = (ctx: RequestContext, scope: DashboardScope) => mayEdit(ctx.optionalSession(), scope);
  const scopeOf = (value: unknown) => {
    const parsed = DashboardScope.safeParse(value);
    if (!parsed.success) throw validationFailed(parsed.error);
    if (parsed.data.type === "USER") app.user(parsed.data.userId);
    return parsed.data;
  };
  const draftOf = (scope: DashboardScope) => app.state.layouts.find((l) => l.status === "DRAFT" && sameScope(l.scope, scope));
  const published = (scope: DashboardScope) => {
    const { layout, made } = publishedLayout(app.state, scope, app.now());
    if (made) app.store.touch();
    return layout;
  };
  // A draft starts as a copy of the published layout, its widgets with ids of their own.
  const startDraft = (scope: DashboardScope) => {
    const existing = draftOf(scope);
    if (existing) return { layout: existing, started: false };
    const source = published(scope);
    const at = app.now().toISOString();
    const id = newId("layout");
    const layout: StoredLayout = {
      ...source,
      id,
      status: "DRAFT",
      widgets: source.widgets.map((widget) => ({ ...widget, id: newId("widget"), layoutId: id })),
      createdAt: at,
      updatedAt: at,
      publishedAt: null,
    };
    app.state.layouts.push(layout);
    return { layout, started: true };
  };
  /**
   * A widget to change, with the editor who may change it. Changes go to a
   * draft: a widget of the published layout named outside one (a stale edit
   * view) is refused, so the family's live dashboard never changes under it.
   */
  const draftWidget = (ctx: RequestContext): { layout: StoredLayout; widget: StoredWidget; actor: StoredUser } => {
    for (const layout of app.state.layouts) {
      const widget = layout.widgets.find((candidate) => candidate.id === ctx.param("widgetId"));
      if (!widget) continue;
      const actor = editor(ctx, layout.scope);
      if (layout.status !== "DRAFT") throw conflict("WIDGET_NOT_IN_DRAFT", "The widget belongs to the published layout; start an edit first");
      return { layout, widget, actor };
    }
    throw notFound("Widget");
  };
  const settingsFor = (widget: Pick<StoredWidget, "widgetType">, settings: unknown) => {
    const parsed = WIDGET_KINDS[widget.widgetType].settings.safeParse(settings ?? {});
    if (!parsed.success) throw validationFailed(parsed.error);
    const checked = parsed.data as Record<string, unknown>;
    // A weather widget's place must be one its data can be made for: never another place in its stead.
    if (typeof checked.locationId === "string" && !adoptLocation(app.state, checked.locationId, app.now())) {
      throw new ApiError(400, "VALIDATION_ERROR", "Request validation failed", [{ path: "settings.locationId", message: "Unknown weather location" }]);
    }
    return checked;
  };
  const layoutChanged = (ctx: RequestContext, layout: StoredLayout, event: string) => {
    layout.updatedAt = app.now().toISOString();
    ctx.emit(event, { layoutId: layout.id, scope: layout.scope, status: layout.status });
    return view(layout);
  };

  router.get("/dashboard/family", (ctx) => {
    ctx.optionalSession();
    app.family();
    if (prepareDay(app.state, zone(), app.now())) app.store.touch();
    return data(familyDashboard(app.state, app.now(), zone()));
  });

  router.get("/dashboard/users/:userId", (ctx) => {
    ctx.optionalSession();
    const user = app.user(ctx.param("userId"));
    if (prepareDay(app.state, zone(), app.now(), user.id)) app.store.touch();
    return data(personalDashboard(app.state, user, app.now(), zone()));
  });

  router.get("/widgets/catalog", (ctx) => {
    ctx.optionalSession();
    return list(widgetCatalog());
  });

  router.get("/dashboard-layouts", (ctx) => {
    const session = ctx.optionalSession();
    const { scopeType, userId, status } = ctx.queryInput(LayoutQuery);
    const scope = scopeOf(scopeType === "USER" ? { type: "USER", userId } : { type: scopeType });
    if (status === "PUBLISHED") return view(published(scope));
    mayEdit(session, scope);
    const draft = draftOf(scope);
    if (!draft) throw notFound("Draft");
    return view(draft);
  });

  router.post("/dashboard-layouts/edit", (ctx) => {
    const scope = scopeOf(ctx.body);
    const actor = editor(ctx, scope);
    const { layout, started } = startDraft(scope);
    if (started) app.audit(actor, "DASHBOARD_DRAFT_STARTED", "DASHBOARD_LAYOUT", layout.id);
    return layoutChanged(ctx, layout, "dashboard.draft.started");
  });

  router.post("/dashboard-layouts/widgets", (ctx) => {
    const input = ctx.input(AddWidgetRequest);
    const scope = scopeOf(input.scope);
    const actor = editor(ctx, scope);
    const kind = WIDGET_KINDS[input.widget.widgetType];
    if (!kind.scopes.includes(scope.type)) throw conflict("WIDGET_SCOPE_UNSUPPORTED", "The widget is not offered for this dashboard");
    const { layout } = startDraft(scope);
    const widget = newWidget(
      layout.id,
      input.widget.widgetType,
      settingsFor(input.widget, input.widget.settings),
      input.widget.title,
      input.widget.position ?? freePosition(layout, input.widget.widgetType),
      app.now(),
    );
    layout.widgets.push(widget);
    app.audit(actor, "WIDGET_ADDED", "WIDGET", widget.id, { widgetType: widget.widgetType });
    return layoutChanged(ctx, layout, "dashboard.widget.added");
  });

  router.patch("/widgets/:widgetId", (ctx) => {
    const { layout, widget, actor } = draftWidget(ctx);
    const patch = ctx.input(WidgetPatch);
    if (patch.settings !== undefined) {
      const given = typeof patch.settings === "object" && patch.settings !== null ? patch.settings : {};
      widget.settings = settingsFor(widget, { ...widget.settings, ...given });
    }
    if (patch.title !== undefined) widget.title = patch.title;
    if (patch.enabled !== undefined) widget.enabled = patch.enabled;
    widget.updatedAt = app.now().toISOString();
    app.audit(actor, "WIDGET_UPDATED", "WIDGET", widget.id, { fields: Object.keys(patch) });
    return layoutChanged(ctx, layout, "dashboard.widget.updated");
  });

  router.put("/widgets/:widgetId/position", (ctx) => {
    const { layout, widget, actor } = draftWidget(ctx);
    widget.position = ctx.input(WidgetMoveInput).position;
    widget.updatedAt = app.now().toISOString();
    app.audit(actor, "WIDGET_MOVED", "WIDGET", widget.id, { position: widget.position });
    return layoutChanged(ctx, layout, "dashboard.widget.moved");
  });

  router.delete("/widgets/:widgetId", (ctx) => {
    const { layout, widget, actor } = draftWidget(ctx);
    layout.widgets = layout.widgets.filter((candidate) => candidate.id !== widget.id);
    app.audit(actor, "WIDGET_DELETED", "WIDGET", widget.id, { widgetType: widget.widgetType });
    return layoutChanged(ctx, layout, "dashboard.widget.deleted");
  });

  router.post("/dashboard-layouts/publish", (ctx) => {
    const scope = scopeOf(ctx.body);
    const actor = editor(ctx, scope);
    const draft = draftOf(scope);
    if (!draft) throw conflict("DRAFT_NOT_FOUND", "There is no draft to publish");
    const previous = published(scope);
    app.state.layouts = app.state.layouts.filter((layout) => layout !== previous);
    draft.status = "PUBLISHED";
    draft.version = previous.version + 1;
    draft.publishedAt = app.now().toISOString();
    app.audit(actor, "DASHBOARD_PUBLISHED", "DASHBOARD_LAYOUT", draft.id, { version: draft.version });
    return layoutChanged(ctx, draft, "dashboard.published");
  });

  router.delete("/dashboard-layouts/draft", (ctx) => {
    const scope = scopeOf(ctx.body);
    const actor = editor(ctx, scope);
    const draft = draftOf(scope);
    if (draft) {
      app.state.layouts = app.state.layouts.filter((layout) => layout !== draft);
      app.audit(actor, "DASHBOARD_DRAFT_DISCARDED", "DASHBOARD_LAYOUT", draft.id);
    }
    return layoutChanged(ctx, published(scope), "dashboard.draft.discarded");
  });
}
