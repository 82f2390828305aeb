import { useMutation, useQueryClient, type QueryKey } from "@tanstack/react-query";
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
}

/** Create, change and delete of events, as the calendar page, the widgets and the parent area share them. */
export function useEventMutations({ token, onSuccess, extraKeys = [] }: EventMutationOptions) {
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
      currentCoreClient().deleteCalendarEvent(event.id, scope, token),
    onSuccess: done,
  });
  return {
    onCreate: (draft: EventDraft) => create.mutateAsync(draft),
    onSave: (event: CalendarEvent, draft: EventDraft, scope: RecurrenceEditScope) => save.mutateAsync({ event, draft, scope }),
    onDelete: (event: CalendarEvent, scope: RecurrenceEditScope) => remove.mutateAsync({ event, scope }),
  };
}
