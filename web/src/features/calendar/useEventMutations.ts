import { useMutation, useQueryClient, type QueryKey } from "@tanstack/react-query";
import { isSessionLost } from "../../api";
import { goneCountsAsDone } from "../../api/alreadyGone";
import { queryKeys } from "../../api/queryKeys";
import type { CalendarEvent, RecurrenceEditScope } from "../../contract";
import { markLocalChange } from "../../events/localChange";
import { currentCoreClient } from "../../runtime/runtimeValues";
import { useSessionStore } from "../../session/sessionStore";
import { changeBody, createBody, type EventDraft } from "./eventDraft";

export interface EventMutationOptions {
  /** Runs after a success, before the refreshes. */
  onSuccess: () => void;
  /** Refreshed after "calendar-events" and before "dashboard". */
  extraKeys?: readonly QueryKey[];
  /**
   * Opens the sign-in this dialog needs: after the core refused the session
   * (the refusal has ended it already), and before sending when no session is
   * held (the sign-in after a refusal was closed). The dialog stays open
   * beneath with its draft; resolves to whether someone signed in.
   */
  signIn?: () => Promise<boolean>;
}

/** Sending was given up because nobody signed in; the dialog stays as it is. */
const SIGN_IN_DECLINED = "SIGN_IN_DECLINED";

/** The token of the moment of sending: a sign-in just made counts before the screen has drawn it. */
const currentToken = () => useSessionStore.getState().sessionToken;

/**
 * Create, change and delete of events, as the calendar page, the widgets and
 * the parent area share them. The event form starts each through its in-flight
 * guard, so a double tap on "Speichern" or "Löschen" sends once.
 */
export function useEventMutations({ onSuccess, extraKeys = [], signIn }: EventMutationOptions) {
  const queryClient = useQueryClient();
  const done = async () => {
    markLocalChange();
    onSuccess();
    for (const key of extraKeys) await queryClient.invalidateQueries({ queryKey: key });
    await queryClient.invalidateQueries({ queryKey: queryKeys.calendarEventsRoot() });
    await queryClient.invalidateQueries({ queryKey: queryKeys.dashboardRoot() });
  };
  const create = useMutation({
    mutationFn: ({ draft, token }: { draft: EventDraft; token: string | null }) =>
      currentCoreClient().createCalendarEvent(createBody(draft), token),
    onSuccess: done,
  });
  const save = useMutation({
    mutationFn: ({ event, draft, scope, token }: { event: CalendarEvent; draft: EventDraft; scope: RecurrenceEditScope; token: string | null }) =>
      currentCoreClient().updateCalendarEvent(event.id, changeBody(event, draft, scope), token),
    onSuccess: done,
  });
  const remove = useMutation({
    mutationFn: ({ event, scope, token }: { event: CalendarEvent; scope: RecurrenceEditScope; token: string | null }) =>
      goneCountsAsDone(currentCoreClient().deleteCalendarEvent(event.id, scope, token)),
    onSuccess: done,
  });
  const withSession = async <T>(send: (token: string | null) => Promise<T>): Promise<T> => {
    if (!currentToken() && signIn && !(await signIn())) throw new Error(SIGN_IN_DECLINED);
    try {
      return await send(currentToken());
    } catch (error) {
      if (isSessionLost(error)) void signIn?.();
      throw error;
    }
  };
  return {
    onCreate: (draft: EventDraft) => withSession((token) => create.mutateAsync({ draft, token })),
    onSave: (event: CalendarEvent, draft: EventDraft, scope: RecurrenceEditScope) =>
      withSession((token) => save.mutateAsync({ event, draft, scope, token })),
    onDelete: (event: CalendarEvent, scope: RecurrenceEditScope) => withSession((token) => remove.mutateAsync({ event, scope, token })),
  };
}
