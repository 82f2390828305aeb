// TanStack Query's mutation behind the in-flight guard: every button that
// creates, changes, deletes or acts sends through this hook (or through
// `useInFlight` for a flow of several requests), so a double tap sends once.
//
// The library's own per-call callbacks fire only for the latest call of an
// observer; with keyed runs two rows may run at once, so each call's callbacks
// are kept here and called for that call, and, like the library's, not after
// the component has gone.
import { useMutation, type DefaultError, type UseMutationOptions, type UseMutationResult } from "@tanstack/react-query";
import { useCallback, useEffect, useMemo, useRef } from "react";
import { useInFlight, WHOLE_ACTION } from "./inFlight";

export interface GuardedMutateCallbacks<TData, TError, TVariables> {
  onSuccess?: (data: TData, variables: TVariables) => unknown;
  onError?: (error: TError, variables: TVariables) => unknown;
  onSettled?: (data: TData | undefined, error: TError | null, variables: TVariables) => unknown;
}

export type GuardedMutationOptions<TData, TError, TVariables, TOnMutateResult> = UseMutationOptions<
  TData,
  TError,
  TVariables,
  TOnMutateResult
> & {
  /**
   * The list item a call acts on (a calendar's id for its sync): calls for the
   * same item wait for each other, calls for other items run at once. Without
   * it the mutation runs once at a time.
   */
  itemKey?: (variables: TVariables) => string;
};

/** Each state of the library's result (so `isError` still narrows `error`), with the guarded starts. */
type WithoutStarts<TResult> = TResult extends unknown ? Omit<TResult, "mutate" | "mutateAsync" | "isPending"> : never;

export type GuardedMutationResult<TData, TError, TVariables, TOnMutateResult> = WithoutStarts<
  UseMutationResult<TData, TError, TVariables, TOnMutateResult>
> & {
  /** Sends unless the same call runs; a refused call does nothing at all. */
  mutate: (variables: TVariables, callbacks?: GuardedMutateCallbacks<TData, TError, TVariables>) => void;
  /** Sends unless the same call runs; null when refused. */
  mutateAsync: (variables: TVariables) => Promise<TData> | null;
  /** Any call under way, from the moment it was started. */
  isPending: boolean;
  /** The call for this item key under way. */
  isPendingFor: (key: string) => boolean;
};

export function useGuardedMutation<TData = unknown, TError = DefaultError, TVariables = void, TOnMutateResult = unknown>(
  options: GuardedMutationOptions<TData, TError, TVariables, TOnMutateResult>,
): GuardedMutationResult<TData, TError, TVariables, TOnMutateResult> {
  const { itemKey, ...mutationOptions } = options;
  const mutation = useMutation(mutationOptions);
  const guard = useInFlight();
  const mounted = useRef(true);
  useEffect(() => {
    mounted.current = true;
    return () => {
      mounted.current = false;
    };
  }, []);

  const { mutateAsync: send } = mutation;
  const keyOf = useCallback((variables: TVariables) => (itemKey ? itemKey(variables) : WHOLE_ACTION), [itemKey]);
  const { run } = guard;

  const mutateAsync = useCallback((variables: TVariables) => run(() => send(variables), keyOf(variables)), [run, send, keyOf]);

  const mutate = useCallback(
    (variables: TVariables, callbacks: GuardedMutateCallbacks<TData, TError, TVariables> = {}) => {
      // The callbacks run inside the guarded run: a dialog that closes on
      // success is gone before the button could take a second start.
      const started = run(async () => {
        let data: TData;
        try {
          data = await send(variables);
        } catch (error) {
          if (mounted.current) {
            await callbacks.onError?.(error as TError, variables);
            await callbacks.onSettled?.(undefined, error as TError, variables);
          }
          return;
        }
        if (mounted.current) {
          await callbacks.onSuccess?.(data, variables);
          await callbacks.onSettled?.(data, null, variables);
        }
      }, keyOf(variables));
      // A failing callback is the caller's fault, not an unhandled rejection of the guard.
      started?.catch((error: unknown) => console.error(error));
    },
    [run, send, keyOf],
  );

  return useMemo(
    () => ({
      ...mutation,
      mutate,
      mutateAsync,
      isPending: guard.pending,
      isPendingFor: (key: string) => guard.isRunning(key),
    }),
    [mutation, mutate, mutateAsync, guard],
  );
}
