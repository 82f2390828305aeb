// The stretches of this page's sessions. Every sign-in and every end of a
// session starts a new period; a failure belongs to the period it arrived in
// and is no longer shown in a later one. A refusal seen before someone signed
// in again, or before a child signed out, concerns a session that is gone,
// also when the card that showed it is drawn anew. A lost session's own
// refusal ("Die Anmeldung ist abgelaufen") arrives after the session ended,
// so it stays until the next sign-in.
import { create } from "zustand";
import { useSessionStore } from "./sessionStore";

export const useSessionPeriod = create<{ period: number }>()(() => ({ period: 0 }));

useSessionStore.subscribe((state, previous) => {
  if (state.sessionToken !== previous.sessionToken) {
    useSessionPeriod.setState((current) => ({ period: current.period + 1 }));
  }
});

const arrivals = new WeakMap<object, number>();

/**
 * The period a failure arrived in. The query layer notes every failure as it
 * arrives; any other failure counts from when it is first asked about. Null
 * for a failure that is not an object (it cannot be told apart from another).
 */
export function failurePeriod(failure: unknown): number | null {
  if (typeof failure !== "object" || failure === null) return null;
  let period = arrivals.get(failure);
  if (period === undefined) {
    period = useSessionPeriod.getState().period;
    arrivals.set(failure, period);
  }
  return period;
}

/** The query layer's note of a failure the moment it arrives. */
export function noteFailureArrival(failure: unknown): void {
  failurePeriod(failure);
}
