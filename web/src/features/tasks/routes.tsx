import type { AreaRoute } from "../../lib/routeTypes";
import { PlaceholderPage } from "../../ui/PlaceholderPage";

export const taskRoutes: AreaRoute[] = [
  { path: "/parents/tasks", element: <PlaceholderPage title="Aufgabenverwaltung" /> },
  { path: "/parents/tasks/new", element: <PlaceholderPage title="Neue Aufgabe" /> },
  { path: "/parents/tasks/:taskId/edit", element: <PlaceholderPage title="Aufgabe bearbeiten" /> },
];
