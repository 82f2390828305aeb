import type { AreaRoute } from "../../lib/routeTypes";
import { PlaceholderPage } from "../../ui/PlaceholderPage";

export const calendarRoutes: AreaRoute[] = [
  { path: "/calendar", element: <PlaceholderPage title="Kalender" /> },
];

export const calendarAdminRoutes: AreaRoute[] = [
  { path: "/parent/calendars", element: <PlaceholderPage title="Kalender" /> },
  { path: "/parent/calendars/new", element: <PlaceholderPage title="Neuer Kalender" /> },
  { path: "/parent/calendars/:calendarId", element: <PlaceholderPage title="Kalender bearbeiten" /> },
  { path: "/parent/calendars/:calendarId/edit", element: <PlaceholderPage title="Kalender bearbeiten" /> },
  { path: "/parent/calendars/:calendarId/view", element: <PlaceholderPage title="Kalendertermine" /> },
  { path: "/parent/calendars/:calendarId/settings", element: <PlaceholderPage title="Kalender bearbeiten" /> },
];
