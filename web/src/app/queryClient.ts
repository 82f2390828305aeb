import { MutationCache, QueryCache, QueryClient } from "@tanstack/react-query";
import { shouldRetryQuery } from "../api";
import { endSessionOnAuthLoss } from "../session/sessionLoss";
import { noteFailureArrival } from "../session/sessionPeriod";

export const QUERY_STALE_MS = 10_000;

/**
 * The global error rule: a 401 or "UNAUTHORIZED" anywhere ends the session at
 * once. Each failure is then noted with the session period it arrived in, so
 * that a lost session's refusal belongs to the period after it.
 */
function onFailure(error: unknown): void {
  endSessionOnAuthLoss(error);
  noteFailureArrival(error);
}

export function createQueryClient(): QueryClient {
  return new QueryClient({
    queryCache: new QueryCache({ onError: onFailure }),
    mutationCache: new MutationCache({ onError: onFailure }),
    // Two retries with the library's back-off, but none after a lost session.
    defaultOptions: { queries: { staleTime: QUERY_STALE_MS, retry: shouldRetryQuery } },
  });
}
