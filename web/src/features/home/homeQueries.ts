// The kiosk home's data hooks: health, set-up status, profiles, the family
// dashboard, the signed-in person's dashboard, and the first-run set-up.
import { useQuery, useQueryClient, type QueryKey } from "@tanstack/react-query";
import { useState } from "react";
import { queryKeys } from "../../api/queryKeys";
import type { FamilySetupInput } from "../../contract";
import { useGuardedMutation } from "../../lib/useGuardedMutation";
import { currentCoreClient } from "../../runtime/runtimeValues";
import { familyDashboardQuery, healthQuery, homeProfilesQuery, setupQuery, takeStartupFetch } from "./homeRequests";

/** The health report, read by its last answer (see `lastAnswer`), never by the fetch state. */
export const useHealthQuery = () => useQuery({ ...healthQuery(), select: (reply) => reply.data });

export const useSetupQuery = (attempt: number) => useQuery(setupQuery(attempt));

/** Fetched again on every mount, but not right after the start-up fetched it for this mount. */
function useRefetchOnMount(key: QueryKey): "always" | false {
  const [fromStartup] = useState(() => takeStartupFetch(key));
  return fromStartup ? false : "always";
}

export function useHomeProfilesQuery(enabled: boolean) {
  const query = homeProfilesQuery();
  return useQuery({ ...query, enabled, refetchOnMount: useRefetchOnMount(query.queryKey) });
}

export function useFamilyDashboardQuery(enabled: boolean) {
  const query = familyDashboardQuery();
  return useQuery({ ...query, enabled, refetchOnMount: useRefetchOnMount(query.queryKey) });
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
  return useGuardedMutation({
    mutationFn: (input: FamilySetupInput) => currentCoreClient().createFamilySetup(input),
    onSuccess: async () => {
      await client.invalidateQueries({ queryKey: queryKeys.setupRoot() });
      await client.invalidateQueries({ queryKey: queryKeys.dashboardRoot() });
    },
  });
}
