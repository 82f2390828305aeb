import type { AreaRoute } from "../../lib/routeTypes";
import { PlaceholderPage } from "../../ui/PlaceholderPage";

export const peopleRoutes: AreaRoute[] = [
  { path: "/parents/people", element: <PlaceholderPage title="Personenverwaltung" /> },
  { path: "/parents/people/new", element: <PlaceholderPage title="Neue Person" /> },
  { path: "/parents/people/:userId/edit", element: <PlaceholderPage title="Person bearbeiten" /> },
];
