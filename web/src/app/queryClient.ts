import { MutationCache, QueryCache, QueryClient } from "@tanstack/react-query";
import { isSessionLost, shouldRetryQuery } from "../api";
import { endSession } from "../session/sessionStore";

export const QUERY_STALE_MS = 10_000;

/** The one global error rule: a 401 or "UNAUTHORIZED" anywhere ends the session at once. */
export function endSessionOnAuthLoss(error: unknown): void {
  if (isSessionLost(error)) endSession();
}

export function createQueryClient(): QueryClient {
  return new QueryClient({
    queryCache: new QueryCache({ onError: endSessionOnAuthLoss }),
    mutationCache: new MutationCache({ onError: endSessionOnAuthLoss }),
    // Two retries with the library's back-off, but none after a lost session.
    defaultOptions: { queries: { staleTime: QUERY_STALE_MS, retry: shouldRetryQuery } },
  });
}
