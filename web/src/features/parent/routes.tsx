import type { AreaRoute } from "../../lib/routeTypes";
import { PlaceholderPage } from "../../ui/PlaceholderPage";

export const parentHomeRoutes: AreaRoute[] = [
  { path: "/parents", element: <PlaceholderPage title="Elternmodus" /> },
];
