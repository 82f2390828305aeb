// Who may use a person's quick timetable editor.
import { usePermissions } from "../../session/permissionStore";
import { useSessionStore } from "../../session/sessionStore";

/** The person holds "timetable.edit", or the signed-in user holds "admin.timetables" ("admin" implies both). */
export function useMayEditTimetable(personId: string) {
  const token = useSessionStore((state) => state.sessionToken);
  const sessionUserId = useSessionStore((state) => state.sessionUserId);
  const person = usePermissions(personId);
  const sessionUser = usePermissions(token ? sessionUserId : null);
  const mayEdit = person.hasPermission("timetable.edit") || (Boolean(token) && sessionUser.hasPermission("admin.timetables"));
  return { mayEdit, settled: !person.isLoading && !sessionUser.isLoading };
}
