// How a page holds the failure it shows. Every failure on screen is the
// German sentence of the one error module. A failure belongs to its attempt:
// a new attempt, a new sign-in or the end of the session clears it, also when
// the card that showed it was drawn anew in between; a form's failure also
// goes when the field it concerns changes.
import { useCallback, useEffect, useRef, useState } from "react";
import { errorText, type ErrorTextOptions } from "../api/errorText";
import { failurePeriod, useSessionPeriod } from "../session/sessionPeriod";

/** Whether a failure arrived in the session period shown now. */
function useCurrentPeriod(failure: unknown): boolean {
  const period = useSessionPeriod((state) => state.period);
  // A failure that is no object has no identity to note: it counts from when this component first saw it.
  const [seen, setSeen] = useState<{ failure: unknown; period: number }>({ failure, period });
  if (!Object.is(seen.failure, failure)) setSeen({ failure, period });
  const arrived = failurePeriod(failure) ?? (Object.is(seen.failure, failure) ? seen.period : period);
  return arrived === period;
}

/**
 * The sentence for a failure the query layer holds (a query's or a mutation's
 * `error`), or null when there is none or it belongs to an earlier session period.
 */
export function useShownError(error: unknown, options?: ErrorTextOptions): string | null {
  const current = useCurrentPeriod(error);
  if (error === null || error === undefined || !current) return null;
  return errorText(error, options);
}

export interface Failure {
  /** The sentence to show, or null. */
  text: string | null;
  /** Shows a failure: an error of any kind, or a sentence the page already has. */
  fail: (failure: unknown) => void;
  clear: () => void;
}

/**
 * A failure the page sets itself (a save, a check before sending). It is
 * hidden again once `watch` changes (pass the draft or the field it concerns)
 * or the session period moves on.
 */
export function useFailure(watch?: unknown, options?: ErrorTextOptions): Failure {
  const period = useSessionPeriod((state) => state.period);
  const [state, setState] = useState<{ failure: unknown; period: number; watched: unknown } | null>(null);
  // The failure concerns what was there when it arrived, not what was there when the request left.
  const latest = useRef(watch);
  useEffect(() => {
    latest.current = watch;
  }, [watch]);
  const fail = useCallback(
    (failure: unknown) =>
      setState({ failure, period: failurePeriod(failure) ?? useSessionPeriod.getState().period, watched: latest.current }),
    [],
  );
  const clear = useCallback(() => setState(null), []);
  const shown = state !== null && state.period === period && Object.is(state.watched, watch);
  return { text: shown ? errorText(state.failure, options) : null, fail, clear };
}
