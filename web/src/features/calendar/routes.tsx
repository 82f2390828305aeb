import type { AreaRoute } from "../../lib/routeTypes";
import { lazyNamed } from "../../lib/lazyNamed";

const CalendarPage = lazyNamed(() => import("./CalendarPage"), "CalendarPage");
const CalendarListPage = lazyNamed(() => import("./admin/CalendarListPage"), "CalendarListPage");
const CalendarEditorPage = lazyNamed(() => import("./admin/CalendarEditorPage"), "CalendarEditorPage");
const CalendarDetailPage = lazyNamed(() => import("./admin/CalendarDetailPage"), "CalendarDetailPage");

export const calendarRoutes: AreaRoute[] = [{ path: "/calendar", element: <CalendarPage /> }];

export const calendarAdminRoutes: AreaRoute[] = [
  { path: "/parent/calendars", element: <CalendarListPage /> },
  { path: "/parent/calendars/new", element: <CalendarEditorPage /> },
  { path: "/parent/calendars/:calendarId", element: <CalendarEditorPage /> },
  { path: "/parent/calendars/:calendarId/edit", element: <CalendarEditorPage /> },
  { path: "/parent/calendars/:calendarId/view", element: <CalendarDetailPage /> },
  { path: "/parent/calendars/:calendarId/settings", element: <CalendarEditorPage /> },
];
