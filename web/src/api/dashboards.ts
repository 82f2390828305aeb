// The two dashboards, the widget catalogue, layouts and their widgets.
import {
  DashboardLayout,
  FamilyDashboard,
  PersonalDashboard,
  WidgetCatalogEntry,
  type AddWidgetInput,
  type DashboardLayoutStatus,
  type DashboardScope,
  type WidgetPatch,
  type Widget,
  type WidgetPosition,
} from "../contract/index.js";
import * as z from "zod";
import { readDashboardWidgets } from "./dashboardWidgets.js";
import { type CoreHttp, dataOf, listOf, optionalTokenHeaders, path, type SessionTokenInput } from "./http.js";

// The widgets of both dashboards are checked one by one (see dashboardWidgets.ts).
const loose = { widgets: z.array(z.unknown()).optional() };
const readFamilyFrame = dataOf(FamilyDashboard.extend(loose));
const readPersonalFrame = dataOf(PersonalDashboard.extend(loose));

function withWidgets<T extends { widgets?: unknown[] }>(dashboard: T): Omit<T, "widgets"> & { widgets?: Widget[] } {
  return { ...dashboard, widgets: dashboard.widgets === undefined ? undefined : readDashboardWidgets(dashboard.widgets) };
}

export const readFamily = (body: unknown): FamilyDashboard => withWidgets(readFamilyFrame(body));
export const readPersonal = (body: unknown): PersonalDashboard => withWidgets(readPersonalFrame(body));
const readCatalog = listOf(WidgetCatalogEntry);
const readLayoutFrame = dataOf(DashboardLayout.extend({ widgets: z.array(z.unknown()) }));
// A draft holds the same widgets as the dashboards, read the same way.
export const readLayout = (body: unknown): DashboardLayout => {
  const layout = readLayoutFrame(body);
  return { ...layout, widgets: readDashboardWidgets(layout.widgets) };
};

export function dashboardsApi(http: CoreHttp) {
  const layoutCall = async (method: string, pathText: string, body: unknown, token: SessionTokenInput) =>
    readLayout(await http.send(method, pathText, { body, headers: optionalTokenHeaders(token) }));
  return {
    async familyDashboard(token?: SessionTokenInput) {
      return readFamily(await http.send("GET", "/dashboard/family", { headers: optionalTokenHeaders(token) }));
    },
    async personalDashboard(userId: string, token?: SessionTokenInput) {
      return readPersonal(
        await http.send("GET", path`/dashboard/users/${userId}`, { headers: optionalTokenHeaders(token) }),
      );
    },
    async getWidgetCatalog(token?: SessionTokenInput) {
      return readCatalog(await http.send("GET", "/widgets/catalog", { headers: optionalTokenHeaders(token) }));
    },
    /** Reads send the scope as query parameters; changes send the scope record as the body. */
    async getDashboardLayout(
      scope: DashboardScope,
      status: DashboardLayoutStatus = "PUBLISHED",
      token?: SessionTokenInput,
    ) {
      return readLayout(
        await http.send("GET", "/dashboard-layouts", {
          query: [
            ["scopeType", scope.type],
            ["userId", scope.type === "USER" ? scope.userId : undefined],
            ["status", status],
          ],
          headers: optionalTokenHeaders(token),
        }),
      );
    },
    startDashboardEdit(scope: DashboardScope, token?: SessionTokenInput) {
      return layoutCall("POST", "/dashboard-layouts/edit", scope, token);
    },
    addWidget(scope: DashboardScope, widget: AddWidgetInput, token?: SessionTokenInput) {
      return layoutCall("POST", "/dashboard-layouts/widgets", { scope, widget }, token);
    },
    updateWidget(widgetId: string, patch: WidgetPatch, token?: SessionTokenInput) {
      return layoutCall("PATCH", path`/widgets/${widgetId}`, patch, token);
    },
    moveWidget(widgetId: string, position: WidgetPosition, token?: SessionTokenInput) {
      return layoutCall("PUT", path`/widgets/${widgetId}/position`, { position }, token);
    },
    deleteWidget(widgetId: string, token?: SessionTokenInput) {
      return layoutCall("DELETE", path`/widgets/${widgetId}`, undefined, token);
    },
    publishDashboardLayout(scope: DashboardScope, token?: SessionTokenInput) {
      return layoutCall("POST", "/dashboard-layouts/publish", scope, token);
    },
    discardDashboardDraft(scope: DashboardScope, token?: SessionTokenInput) {
      return layoutCall("DELETE", "/dashboard-layouts/draft", scope, token);
    },
  };
}
