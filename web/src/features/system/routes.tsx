import type { AreaRoute } from "../../lib/routeTypes";
import { PlaceholderPage } from "../../ui/PlaceholderPage";

export const systemRoutes: AreaRoute[] = [
  { path: "/parents/audit", element: <PlaceholderPage title="Aktivitäten" /> },
  { path: "/parent/settings/system", element: <PlaceholderPage title="System" /> },
  { path: "/parent/settings/system/sync", element: <PlaceholderPage title="Synchronisierung" /> },
  { path: "/parent/settings/hardware", element: <PlaceholderPage title="Hardware" /> },
  { path: "/parent/settings/logs", element: <PlaceholderPage title="Logs" /> },
  { path: "/parent/settings/backup", element: <PlaceholderPage title="System" /> },
];
