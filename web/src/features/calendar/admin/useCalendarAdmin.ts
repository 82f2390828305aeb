// Queries and mutations of the calendar administration.
import { useMutation, useQuery, useQueryClient } from "@tanstack/react-query";
import { goneCountsAsDone } from "../../../api/alreadyGone";
import { queryKeys } from "../../../api/queryKeys";
import type { CalendarInput, CalendarPatch, GoogleImportInput } from "../../../contract";
import { markLocalChange } from "../../../events/localChange";
import { useGuardedMutation } from "../../../lib/useGuardedMutation";
import { currentCoreClient } from "../../../runtime/runtimeValues";
import { useSessionStore } from "../../../session/sessionStore";

/** The parent guard lets these pages render only with a token. */
export function useParentToken(): string {
  return useSessionStore((state) => state.sessionToken) ?? "";
}

export function useAdminCalendars() {
  return useQuery({ queryKey: queryKeys.calendars(), queryFn: () => currentCoreClient().listCalendars() });
}

export function useAdminCalendar(calendarId: string | undefined) {
  return useQuery({
    queryKey: queryKeys.calendar(calendarId ?? ""),
    queryFn: () => currentCoreClient().getCalendar(calendarId ?? ""),
    enabled: Boolean(calendarId),
  });
}

export function useUsers() {
  const token = useParentToken();
  return useQuery({ queryKey: queryKeys.users(), queryFn: () => currentCoreClient().listUsers(token) });
}

/** After a calendar changed: the lists, the one calendar, its events and the dashboards. */
export function useCalendarRefresh() {
  const queryClient = useQueryClient();
  return async (calendarId?: string) => {
    markLocalChange();
    await queryClient.invalidateQueries({ queryKey: queryKeys.calendars() });
    if (calendarId) await queryClient.invalidateQueries({ queryKey: queryKeys.calendar(calendarId) });
    await queryClient.invalidateQueries({ queryKey: queryKeys.calendarEventsRoot() });
    await queryClient.invalidateQueries({ queryKey: queryKeys.dashboardRoot() });
  };
}

/** One sync per calendar at a time; other calendars sync alongside, each with its own pending state. */
export function useSyncCalendar() {
  const token = useParentToken();
  const refresh = useCalendarRefresh();
  return useGuardedMutation({
    mutationFn: (calendarId: string) => currentCoreClient().syncCalendar(calendarId, token),
    itemKey: (calendarId) => calendarId,
    onSuccess: () => refresh(),
  });
}

export function useDeleteCalendar(onDone: () => void) {
  const token = useParentToken();
  const refresh = useCalendarRefresh();
  return useGuardedMutation({
    mutationFn: (calendarId: string) => goneCountsAsDone(currentCoreClient().deleteCalendar(calendarId, token)),
    itemKey: (calendarId) => calendarId,
    onSuccess: async () => {
      onDone();
      await refresh();
    },
  });
}

// Create, change and import run inside the calendar editor's one guarded save,
// which covers the whole sequence up to the page it leads to.
export function useCreateCalendar() {
  const token = useParentToken();
  return useMutation({ mutationFn: (input: CalendarInput) => currentCoreClient().createCalendar(input, token) });
}

export function useUpdateCalendar() {
  const token = useParentToken();
  return useMutation({
    mutationFn: ({ calendarId, patch }: { calendarId: string; patch: CalendarPatch }) =>
      currentCoreClient().updateCalendar(calendarId, patch, token),
  });
}

export function useImportGoogleCalendar() {
  const token = useParentToken();
  return useMutation({ mutationFn: (input: GoogleImportInput) => currentCoreClient().importGoogleCalendars(input, token) });
}
