import type { AreaRoute } from "../../lib/routeTypes";
import { PlaceholderPage } from "../../ui/PlaceholderPage";

export const integrationRoutes: AreaRoute[] = [
  { path: "/parents/integrations", element: <PlaceholderPage title="Externe Verbindungen" /> },
  { path: "/parents/integrations/:type/new", element: <PlaceholderPage title="Neue Verbindung" /> },
  { path: "/parents/integrations/:type/:integrationId/edit", element: <PlaceholderPage title="Verbindung bearbeiten" /> },
];
