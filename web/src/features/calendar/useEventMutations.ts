import { useMutation, useQueryClient, type QueryKey } from "@tanstack/react-query";
import { isSessionLost } from "../../api";
import { goneCountsAsDone } from "../../api/alreadyGone";
import { queryKeys } from "../../api/queryKeys";
import type { CalendarEvent, RecurrenceEditScope } from "../../contract";
import { markLocalChange } from "../../events/localChange";
import { currentCoreClient } from "../../runtime/runtimeValues";
import { changeBody, createBody, type EventDraft } from "./eventDraft";

export interface EventMutationOptions {
  token: string | null;
  /** Runs after a success, before the refreshes. */
  onSuccess: () => void;
  /** Refreshed after "calendar-events" and before "dashboard". */
  extraKeys?: readonly QueryKey[];
  /**
   * Opens the sign-in this dialog needs after the core refused the session
   * (the refusal has ended it already). The dialog stays open beneath with
   * its draft, and "Speichern" goes through once someone has signed in.
   */
  onSessionLost?: () => unknown;
}

/**
 * Create, change and delete of events, as the calendar page, the widgets and
 * the parent area share them. The event form starts each through its in-flight
 * guard, so a double tap on "Speichern" or "Löschen" sends once.
 */
export function useEventMutations({ token, onSuccess, extraKeys = [], onSessionLost }: EventMutationOptions) {
  const queryClient = useQueryClient();
  const done = async () => {
    markLocalChange();
    onSuccess();
    for (const key of extraKeys) await queryClient.invalidateQueries({ queryKey: key });
    await queryClient.invalidateQueries({ queryKey: queryKeys.calendarEventsRoot() });
    await queryClient.invalidateQueries({ queryKey: queryKeys.dashboardRoot() });
  };
  const create = useMutation({
    mutationFn: (draft: EventDraft) => currentCoreClient().createCalendarEvent(createBody(draft), token),
    onSuccess: done,
  });
  const save = useMutation({
    mutationFn: ({ event, draft, scope }: { event: CalendarEvent; draft: EventDraft; scope: RecurrenceEditScope }) =>
      currentCoreClient().updateCalendarEvent(event.id, changeBody(event, draft, scope), token),
    onSuccess: done,
  });
  const remove = useMutation({
    mutationFn: ({ event, scope }: { event: CalendarEvent; scope: RecurrenceEditScope }) =>
      goneCountsAsDone(currentCoreClient().deleteCalendarEvent(event.id, scope, token)),
    onSuccess: done,
  });
  const signInAfterRefusal = <T>(request: Promise<T>): Promise<T> =>
    request.catch((error: unknown) => {
      if (isSessionLost(error)) void onSessionLost?.();
      throw error;
    });
  return {
    onCreate: (draft: EventDraft) => signInAfterRefusal(create.mutateAsync(draft)),
    onSave: (event: CalendarEvent, draft: EventDraft, scope: RecurrenceEditScope) =>
      signInAfterRefusal(save.mutateAsync({ event, draft, scope })),
    onDelete: (event: CalendarEvent, scope: RecurrenceEditScope) => signInAfterRefusal(remove.mutateAsync({ event, scope })),
  };
}
