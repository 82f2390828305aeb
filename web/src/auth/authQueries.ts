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

/**
 * Whether a person has a PIN. The public profiles do not tell; the person's
 * dashboard, which a guest may read, does. Asked afresh whenever the sign-in
 * form shows, so that a PIN set a moment ago is asked for.
 */
export function usePinConfigured(userId: string | undefined, enabled: boolean) {
  return useQuery({
    queryKey: queryKeys.userDashboard(userId ?? ""),
    queryFn: () => currentCoreClient().personalDashboard(userId ?? ""),
    enabled: enabled && Boolean(userId),
    retry: false,
    refetchOnMount: "always",
    select: (dashboard) => dashboard.user.pinConfigured,
  });
}
