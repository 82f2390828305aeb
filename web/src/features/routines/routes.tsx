import type { AreaRoute } from "../../lib/routeTypes";
import { lazyNamed } from "../../lib/lazyNamed";

const RoutineListPage = lazyNamed(() => import("./RoutineListPage"), "RoutineListPage");
const RoutineEditorPage = lazyNamed(() => import("./RoutineEditorPage"), "RoutineEditorPage");

// Keyed, so that moving between a new and an existing routine starts a fresh editor.
export const routineRoutes: AreaRoute[] = [
  { path: "/parents/routines", element: <RoutineListPage /> },
  { path: "/parents/routines/new", element: <RoutineEditorPage key="new" /> },
  { path: "/parents/routines/:routineId/edit", element: <RoutineEditorPage key="edit" /> },
];
