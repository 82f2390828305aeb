// The bonds between the records of the stored state that reads rely on: ids
// unique within each collection, and every reference naming a record that
// is there. A restore that let a dangling one in would show a person twice
// or hand a task to nobody, so a backup is taken only when all of them hold.
//
// Only the references the core keeps whole are checked. Some are left open
// on purpose, because the core itself lets them outlive their record: a
// widget's chosen calendars, connections and place (the widget then asks to
// be set up again), the template a day's routine came from, the version a
// copy was made from, and the task behind a star.
import type { State } from "./state.ts";

export interface StateIssue {
  path: string;
  message: string;
}

type Path = Array<string | number>;

// The collections whose records carry an id of their own.
const KEYED = [
  "users", "calendarAccounts", "calendars", "events", "passkeys", "taskTemplates", "tasks", "routineTemplates", "routines",
  "timetables", "timetableVersions", "timetableEntries", "timetableSuspensions", "layouts", "notes", "weatherLocations",
  "integrations", "libraryLoans", "canteenBookings", "canteenReservations", "stars", "faceIdentities", "faceEnrollments", "syncJobs",
] as const satisfies ReadonlyArray<keyof State>;
type Keyed = (typeof KEYED)[number];

// The collections whose records name their family.
const FAMILY_OWNED = ["users", "calendars", "events", "tasks", "taskTemplates", "routineTemplates", "routines", "timetables", "layouts", "notes"] as const;

export function referenceIssues(state: State): StateIssue[] {
  const issues: StateIssue[] = [];
  const report = (path: Path, message: string) => issues.push({ path: path.join("."), message });

  /** Ids of a collection, each reported once more when it repeats. */
  const ids = (path: Path, records: ReadonlyArray<{ id: string }>): Set<string> => {
    const seen = new Set<string>();
    records.forEach((record, index) => {
      if (seen.has(record.id)) report([...path, index, "id"], `Id ${record.id} is used twice`);
      seen.add(record.id);
    });
    return seen;
  };
  const requireIn = (known: Set<string>, what: string) => (path: Path, id: string | null | undefined) => {
    if (id !== null && id !== undefined && !known.has(id)) report(path, `Unknown ${what} ${id}`);
  };

  const familyId = state.family?.id;
  const sameFamily = (path: Path, records: ReadonlyArray<{ familyId: string }>) =>
    records.forEach((record, index) => {
      if (record.familyId !== familyId) report([...path, index, "familyId"], "Another family");
    });

  const known = Object.fromEntries(KEYED.map((key) => [key, ids([key], state[key] as ReadonlyArray<{ id: string }>)])) as Record<Keyed, Set<string>>;
  // Widgets are kept inside their layouts, but their ids name them everywhere.
  ids(["widgets"], state.layouts.flatMap((layout) => layout.widgets));
  for (const key of FAMILY_OWNED) sameFamily([key], state[key]);

  const user = requireIn(known.users, "person");
  const calendarAccount = requireIn(known.calendarAccounts, "calendar account");
  const calendar = requireIn(known.calendars, "calendar");
  const taskTemplate = requireIn(known.taskTemplates, "task template");
  const timetable = requireIn(known.timetables, "timetable");
  const version = requireIn(known.timetableVersions, "timetable version");
  const integration = requireIn(known.integrations, "connection");

  state.sessions.forEach((session, i) => user(["sessions", i, "userId"], session.userId));
  state.passkeys.forEach((passkey, i) => user(["passkeys", i, "userId"], passkey.userId));
  state.calendars.forEach((entry, i) => {
    calendarAccount(["calendars", i, "calendarAccountId"], entry.calendarAccountId);
    entry.access.forEach((access, j) => {
      user(["calendars", i, "access", j, "userId"], access.userId);
      if (access.calendarId !== entry.id) report(["calendars", i, "access", j, "calendarId"], "Access of another calendar");
    });
  });
  state.events.forEach((event, i) => {
    calendar(["events", i, "calendarId"], event.calendarId);
    event.participants.forEach((participant, j) => user(["events", i, "participants", j, "userId"], participant.userId));
  });
  state.tasks.forEach((task, i) => {
    taskTemplate(["tasks", i, "templateId"], task.templateId);
    for (const key of ["assigneeId", "completedBy", "verifiedBy", "createdBy", "claimedBy"] as const) user(["tasks", i, key], task[key]);
    task.assigneeIds.forEach((id, j) => user(["tasks", i, "assigneeIds", j], id));
  });
  state.taskTemplates.forEach((template, i) => {
    user(["taskTemplates", i, "defaultAssigneeId"], template.defaultAssigneeId);
    user(["taskTemplates", i, "createdBy"], template.createdBy);
  });
  state.routineTemplates.forEach((template, i) => {
    template.assigneeIds.forEach((id, j) => user(["routineTemplates", i, "assigneeIds", j], id));
    user(["routineTemplates", i, "createdBy"], template.createdBy);
  });
  state.routines.forEach((routine, i) => {
    for (const key of ["assigneeId", "completedBy", "verifiedBy"] as const) user(["routines", i, key], routine[key]);
  });
  state.timetables.forEach((plan, i) => user(["timetables", i, "personId"], plan.personId));
  state.timetableVersions.forEach((entry, i) => {
    timetable(["timetableVersions", i, "timetableId"], entry.timetableId);
    user(["timetableVersions", i, "createdBy"], entry.createdBy);
  });
  state.timetableEntries.forEach((entry, i) => version(["timetableEntries", i, "timetableVersionId"], entry.timetableVersionId));
  state.timetableSuspensions.forEach((suspension, i) => timetable(["timetableSuspensions", i, "timetableId"], suspension.timetableId));
  state.layouts.forEach((layout, i) => {
    if (layout.scope.type === "USER") user(["layouts", i, "scope", "userId"], layout.scope.userId);
    layout.widgets.forEach((widget, j) => {
      const path = ["layouts", i, "widgets", j];
      if (widget.layoutId !== layout.id) report([...path, "layoutId"], "Widget of another layout");
      const settings = widget.settings as { timetableId?: string | null; personIds?: string[] };
      if (widget.widgetType === "timetable.view") timetable([...path, "settings", "timetableId"], settings.timetableId);
      if (widget.widgetType === "stars.summary") settings.personIds?.forEach((id, k) => user([...path, "settings", "personIds", k], id));
    });
  });
  state.notes.forEach((note, i) => user(["notes", i, "createdByUserId"], note.createdByUserId));
  state.libraryLoans.forEach((loan, i) => integration(["libraryLoans", i, "accountId"], loan.accountId));
  state.canteenBookings.forEach((booking, i) => integration(["canteenBookings", i, "integrationId"], booking.integrationId));
  state.canteenReservations.forEach((reservation, i) => integration(["canteenReservations", i, "integrationId"], reservation.integrationId));
  state.stars.forEach((star, i) => user(["stars", i, "userId"], star.userId));
  state.faceIdentities.forEach((identity, i) => user(["faceIdentities", i, "userId"], identity.userId));
  state.faceEnrollments.forEach((enrollment, i) => user(["faceEnrollments", i, "userId"], enrollment.userId));
  return issues;
}
