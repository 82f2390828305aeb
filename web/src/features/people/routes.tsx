import { lazyNamed } from "../../lib/lazyNamed";
import type { AreaRoute } from "../../lib/routeTypes";

const PeopleListPage = lazyNamed(() => import("./PeopleListPage"), "PeopleListPage");
const PersonEditorPage = lazyNamed(() => import("./PersonEditorPage"), "PersonEditorPage");

export const peopleRoutes: AreaRoute[] = [
  { path: "/parents/people", element: <PeopleListPage /> },
  { path: "/parents/people/new", element: <PersonEditorPage /> },
  { path: "/parents/people/:userId/edit", element: <PersonEditorPage /> },
];
