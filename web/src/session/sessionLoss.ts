// The one rule for a lost session: a reply with status 401 or the code
// "UNAUTHORIZED" ends the session at once. The core client reports every
// refusal here itself, so the rule holds for requests sent outside the query
// layer too (forms that call the client directly, widget actions); the query
// layer's hook catches what reaches it by another road.
import { create } from "zustand";
import { isSessionLost } from "../api/errors";
import { endSession, useSessionStore } from "./sessionStore";

/**
 * How many sessions a refusal has ended since the page loaded: a sign-out
 * ends a session too, but only a refusal (the person did not mean to leave)
 * asks for the sign-in again by itself.
 */
export const useSessionRefusals = create<{ count: number }>()(() => ({ count: 0 }));

function endRefusedSession(): void {
  if (!useSessionStore.getState().sessionToken) return;
  endSession();
  useSessionRefusals.setState((state) => ({ count: state.count + 1 }));
}

/** Refusals the client has already judged, so that the query layer does not judge them again. */
const judged = new WeakSet<object>();

/**
 * The client's report. Only a refusal of the session's own token ends it: an
 * answer to a request sent before someone signed in (with no token, or an
 * older one) must not end the session that was opened since.
 */
export function endSessionOnRefusal(error: unknown, sentToken: string | null): void {
  if (typeof error === "object" && error !== null) judged.add(error);
  if (!isSessionLost(error)) return;
  const { sessionToken } = useSessionStore.getState();
  if (sessionToken && sentToken === sessionToken) endRefusedSession();
}

/** The query layer's hook for every failed query and mutation. */
export function endSessionOnAuthLoss(error: unknown): void {
  if (typeof error === "object" && error !== null && judged.has(error)) return;
  if (isSessionLost(error)) endRefusedSession();
}
