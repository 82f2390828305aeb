import type { AreaRoute } from "../../lib/routeTypes";
import { PlaceholderPage } from "../../ui/PlaceholderPage";

export const profileRoutes: AreaRoute[] = [
  { path: "/profile/:id", element: <PlaceholderPage title="Profil" /> },
];
