import type { AreaRoute } from "../../lib/routeTypes";
import { PlaceholderPage } from "../../ui/PlaceholderPage";

export const routineRoutes: AreaRoute[] = [
  { path: "/parents/routines", element: <PlaceholderPage title="Routinen" /> },
  { path: "/parents/routines/new", element: <PlaceholderPage title="Neue Routine" /> },
  { path: "/parents/routines/:routineId/edit", element: <PlaceholderPage title="Routine bearbeiten" /> },
];
