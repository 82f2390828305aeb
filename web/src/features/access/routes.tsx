import type { AreaRoute } from "../../lib/routeTypes";
import { PlaceholderPage } from "../../ui/PlaceholderPage";

export const accessRoutes: AreaRoute[] = [
  { path: "/parent/profiles/:userId/access", element: <PlaceholderPage title="Zugang" /> },
];
