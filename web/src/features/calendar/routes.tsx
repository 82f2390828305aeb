import type { AreaRoute } from "../../lib/routeTypes";
import { lazyNamed } from "../../lib/lazyNamed";
import { PlaceholderPage } from "../../ui/PlaceholderPage";

const CalendarPage = lazyNamed(() => import("./CalendarPage"), "CalendarPage");

export const calendarRoutes: AreaRoute[] = [{ path: "/calendar", element: <CalendarPage /> }];

export const calendarAdminRoutes: AreaRoute[] = [
  { path: "/parent/calendars", element: <PlaceholderPage title="Kalender" /> },
  { path: "/parent/calendars/new", element: <PlaceholderPage title="Neuer Kalender" /> },
  { path: "/parent/calendars/:calendarId", element: <PlaceholderPage title="Kalender bearbeiten" /> },
  { path: "/parent/calendars/:calendarId/edit", element: <PlaceholderPage title="Kalender bearbeiten" /> },
  { path: "/parent/calendars/:calendarId/view", element: <PlaceholderPage title="Kalendertermine" /> },
  { path: "/parent/calendars/:calendarId/settings", element: <PlaceholderPage title="Kalender bearbeiten" /> },
];
