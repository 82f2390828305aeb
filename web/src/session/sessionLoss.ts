// The one rule for a lost session: a reply with status 401 or the code
// "UNAUTHORIZED" ends the session at once. The core client reports every
// refusal here itself, so the rule holds for requests sent outside the query
// layer too (forms that call the client directly, widget actions); the query
// layer's hook catches what reaches it by another road.
import { isSessionLost } from "../api/errors";
import { endSession, useSessionStore } from "./sessionStore";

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
  if (sessionToken && sentToken === sessionToken) endSession();
}

/** The query layer's hook for every failed query and mutation. */
export function endSessionOnAuthLoss(error: unknown): void {
  if (typeof error === "object" && error !== null && judged.has(error)) return;
  if (isSessionLost(error)) endSession();
}
