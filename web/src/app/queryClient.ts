import { MutationCache, QueryCache, QueryClient } from "@tanstack/react-query";
import { shouldRetryQuery } from "../api";
import { endSessionOnAuthLoss } from "../session/sessionLoss";

export const QUERY_STALE_MS = 10_000;

export function createQueryClient(): QueryClient {
  return new QueryClient({
    // The global error rule: a 401 or "UNAUTHORIZED" anywhere ends the session at once.
    queryCache: new QueryCache({ onError: endSessionOnAuthLoss }),
    mutationCache: new MutationCache({ onError: endSessionOnAuthLoss }),
    // Two retries with the library's back-off, but none after a lost session.
    defaultOptions: { queries: { staleTime: QUERY_STALE_MS, retry: shouldRetryQuery } },
  });
}
