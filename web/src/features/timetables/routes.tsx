import type { AreaRoute } from "../../lib/routeTypes";
import { PlaceholderPage } from "../../ui/PlaceholderPage";

/** A person's own timetable pages, outside the parent area. */
export const personTimetableRoutes: AreaRoute[] = [
  { path: "/profile/:personId/timetable", element: <PlaceholderPage title="Stundenplan" /> },
  { path: "/profile/:personId/timetable/edit", element: <PlaceholderPage title="Stundenplan bearbeiten" /> },
];

export const timetableAdminRoutes: AreaRoute[] = [
  { path: "/parent/timetables", element: <PlaceholderPage title="Stundenpläne" /> },
  { path: "/parent/timetables/new", element: <PlaceholderPage title="Neuer Stundenplan" /> },
  { path: "/parent/timetables/import", element: <PlaceholderPage title="Stundenplan importieren" /> },
  { path: "/parent/timetables/import/edit", element: <PlaceholderPage title="Import bearbeiten" /> },
  { path: "/parent/timetables/:timetableId", element: <PlaceholderPage title="Stundenplan bearbeiten" /> },
];
