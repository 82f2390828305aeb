import { lazyNamed } from "../../lib/lazyNamed";
import type { AreaRoute } from "../../lib/routeTypes";

const PersonTimetablePage = lazyNamed(() => import("./PersonTimetablePage"), "PersonTimetablePage");
const PersonTimetableEditPage = lazyNamed(() => import("./PersonTimetableEditPage"), "PersonTimetableEditPage");
const TimetableListPage = lazyNamed(() => import("./TimetableListPage"), "TimetableListPage");
const TimetableEditorPage = lazyNamed<{ mode: "edit" | "create-draft" | "import-draft" }, typeof import("./TimetableEditorPage")>(
  () => import("./TimetableEditorPage"),
  "TimetableEditorPage",
);
const TimetableImportPage = lazyNamed(() => import("./TimetableImportPage"), "TimetableImportPage");

/** A person's own timetable pages, outside the parent area. */
export const personTimetableRoutes: AreaRoute[] = [
  { path: "/profile/:personId/timetable", element: <PersonTimetablePage /> },
  { path: "/profile/:personId/timetable/edit", element: <PersonTimetableEditPage /> },
];

export const timetableAdminRoutes: AreaRoute[] = [
  { path: "/parent/timetables", element: <TimetableListPage /> },
  { path: "/parent/timetables/new", element: <TimetableEditorPage mode="create-draft" /> },
  { path: "/parent/timetables/import", element: <TimetableImportPage /> },
  { path: "/parent/timetables/import/edit", element: <TimetableEditorPage mode="import-draft" /> },
  { path: "/parent/timetables/:timetableId", element: <TimetableEditorPage mode="edit" /> },
];
