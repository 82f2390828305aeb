import type { AreaRoute } from "../../lib/routeTypes";
import { lazyNamed } from "../../lib/lazyNamed";

const IntegrationListPage = lazyNamed(() => import("./IntegrationListPage"), "IntegrationListPage");
const IntegrationFormRoute = lazyNamed(() => import("./IntegrationFormRoute"), "IntegrationFormRoute");

// Keyed, so that a new connection's switch to its edit route starts the edit page afresh.
export const integrationRoutes: AreaRoute[] = [
  { path: "/parents/integrations", element: <IntegrationListPage /> },
  { path: "/parents/integrations/:type/new", element: <IntegrationFormRoute key="new" /> },
  { path: "/parents/integrations/:type/:integrationId/edit", element: <IntegrationFormRoute key="edit" /> },
];
