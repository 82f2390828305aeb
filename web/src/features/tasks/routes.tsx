import type { AreaRoute } from "../../lib/routeTypes";
import { lazyNamed } from "../../lib/lazyNamed";

const TaskListPage = lazyNamed(() => import("./TaskListPage"), "TaskListPage");
const TaskEditorPage = lazyNamed(() => import("./TaskEditorPage"), "TaskEditorPage");

// Keyed, so that moving between a new and an existing task starts a fresh editor.
export const taskRoutes: AreaRoute[] = [
  { path: "/parents/tasks", element: <TaskListPage /> },
  { path: "/parents/tasks/new", element: <TaskEditorPage key="new" /> },
  { path: "/parents/tasks/:taskId/edit", element: <TaskEditorPage key="edit" /> },
];
