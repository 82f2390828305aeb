// The people lists the sign-in pieces show, cached for 30 s.
import { useQuery } from "@tanstack/react-query";
import { currentCoreClient } from "../runtime/runtimeValues";
import { queryKeys } from "../api/queryKeys";

const PEOPLE_STALE_MS = 30_000;

export function useProfiles(options: { refetchOnMount?: boolean | "always" } = {}) {
  return useQuery({
    queryKey: queryKeys.profiles(),
    queryFn: () => currentCoreClient().listProfiles(),
    staleTime: PEOPLE_STALE_MS,
    ...options,
  });
}

export function useUsers(token: string | null) {
  return useQuery({
    queryKey: queryKeys.users(),
    queryFn: () => currentCoreClient().listUsers(token ?? ""),
    enabled: Boolean(token),
    staleTime: PEOPLE_STALE_MS,
  });
}
