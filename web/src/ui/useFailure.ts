// How a page holds the failure it shows. Every failure on screen is the
// German sentence of the one error module; it disappears when the user signs
// in again, and a form's failure also when the field it concerns changes.
import { useCallback, useEffect, useRef, useState } from "react";
import { errorText, type ErrorTextOptions } from "../api/errorText";
import { useSignInEpoch } from "../session/signInEpoch";

/**
 * The sentence for a failure the query layer holds (a query's or a mutation's
 * `error`), or null when there is none or it happened before the latest sign-in.
 */
export function useShownError(error: unknown, options?: ErrorTextOptions): string | null {
  const epoch = useSignInEpoch((state) => state.epoch);
  const [seen, setSeen] = useState<{ error: unknown; epoch: number }>({ error, epoch });
  // A new failure is stamped with the sign-in it happened under.
  if (!Object.is(seen.error, error)) setSeen({ error, epoch });
  const current = Object.is(seen.error, error) ? seen.epoch : epoch;
  if (error === null || error === undefined || current !== epoch) return null;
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
 * or the user signs in again.
 */
export function useFailure(watch?: unknown, options?: ErrorTextOptions): Failure {
  const epoch = useSignInEpoch((state) => state.epoch);
  const [state, setState] = useState<{ failure: unknown; epoch: number; watched: unknown } | null>(null);
  // The failure concerns what was there when it arrived, not what was there when the request left.
  const latest = useRef(watch);
  useEffect(() => {
    latest.current = watch;
  }, [watch]);
  const fail = useCallback(
    (failure: unknown) => setState({ failure, epoch: useSignInEpoch.getState().epoch, watched: latest.current }),
    [],
  );
  const clear = useCallback(() => setState(null), []);
  const shown = state !== null && state.epoch === epoch && Object.is(state.watched, watch);
  return { text: shown ? errorText(state.failure, options) : null, fail, clear };
}
