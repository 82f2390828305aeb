// The kiosk home's data: health, set-up status, profiles, the family
// dashboard, the signed-in person's dashboard, and the first-run set-up.
import { useMutation, useQuery, useQueryClient } from "@tanstack/react-query";
import { queryKeys } from "../../api/queryKeys";
import type { FamilySetupInput } from "../../contract";
import { currentCoreClient } from "../../runtime/runtimeValues";
import { STARTUP_TIMEOUT } from "./homeTexts";

export const HEALTH_FAST_POLL_MS = 1000;
/** After the first success health is still checked, slowly, so a core that goes away shows. */
export const HEALTH_SLOW_POLL_MS = 30_000;
export const STARTUP_TIMEOUT_MS = 10_000;

/** Every second until the core answers (and again after a failure), then slowly. */
export function healthPollInterval(status: "pending" | "error" | "success"): number {
  return status === "success" ? HEALTH_SLOW_POLL_MS : HEALTH_FAST_POLL_MS;
}

export function useHealthQuery() {
  return useQuery({
    queryKey: queryKeys.health(),
    queryFn: () => currentCoreClient().health(),
    refetchInterval: (query) => healthPollInterval(query.state.status),
    retry: false,
  });
}

/** The set-up status raced against a ten-second timer; each retry gets a fresh key. */
export function useSetupQuery(attempt: number) {
  return useQuery({
    queryKey: queryKeys.setup(attempt),
    queryFn: () =>
      new Promise<Awaited<ReturnType<ReturnType<typeof currentCoreClient>["setupStatus"]>>>((resolve, reject) => {
        const timer = setTimeout(() => reject(new Error(STARTUP_TIMEOUT)), STARTUP_TIMEOUT_MS);
        currentCoreClient()
          .setupStatus()
          .then(resolve, reject)
          .finally(() => clearTimeout(timer));
      }),
    retry: false,
  });
}

export function useHomeProfilesQuery(enabled: boolean) {
  return useQuery({
    queryKey: queryKeys.profiles(),
    queryFn: () => currentCoreClient().listProfileCards(),
    enabled,
    refetchOnMount: "always",
  });
}

export function useFamilyDashboardQuery(enabled: boolean) {
  return useQuery({
    queryKey: queryKeys.familyDashboard(),
    queryFn: () => currentCoreClient().familyDashboard(),
    enabled,
    refetchOnMount: "always",
    retry: false,
  });
}

export function useSessionDashboardQuery(sessionToken: string | null, sessionUserId: string | null) {
  return useQuery({
    queryKey: queryKeys.personalDashboard(sessionUserId),
    queryFn: () => currentCoreClient().personalDashboard(sessionUserId ?? "", sessionToken),
    enabled: Boolean(sessionToken && sessionUserId),
    retry: false,
  });
}

export function useFamilySetup() {
  const client = useQueryClient();
  return useMutation({
    mutationFn: (input: FamilySetupInput) => currentCoreClient().createFamilySetup(input),
    onSuccess: async () => {
      await client.invalidateQueries({ queryKey: queryKeys.setupRoot() });
      await client.invalidateQueries({ queryKey: queryKeys.dashboardRoot() });
    },
  });
}
