// The connections' reads and changes, all with the parent's token. Every
// change refreshes the list and the dashboards, whose widgets name connections.
import { useQuery, useQueryClient, type QueryClient } from "@tanstack/react-query";
import { goneCountsAsDone } from "../../api/alreadyGone";
import { queryKeys } from "../../api/queryKeys";
import { markLocalChange } from "../../events/localChange";
import { useGuardedMutation } from "../../lib/useGuardedMutation";
import { currentCoreClient } from "../../runtime/runtimeValues";
import { useSessionStore } from "../../session/sessionStore";

export const sessionToken = () => useSessionStore.getState().sessionToken ?? "";

export function useIntegrations() {
  const signedIn = useSessionStore((state) => Boolean(state.sessionToken));
  return useQuery({
    queryKey: queryKeys.integrations(),
    queryFn: () => currentCoreClient().listIntegrations(sessionToken()),
    enabled: signedIn,
  });
}

export function refreshAfterConnectionChange(queryClient: QueryClient) {
  return Promise.all([
    queryClient.invalidateQueries({ queryKey: queryKeys.integrations() }),
    queryClient.invalidateQueries({ queryKey: queryKeys.dashboardRoot() }),
  ]);
}

export function useDeleteIntegration() {
  const queryClient = useQueryClient();
  return useGuardedMutation({
    mutationFn: (integrationId: string) => {
      markLocalChange();
      return goneCountsAsDone(currentCoreClient().deleteIntegration(integrationId, sessionToken()));
    },
    itemKey: (integrationId) => integrationId,
    onSuccess: () => refreshAfterConnectionChange(queryClient),
  });
}

export function useResolvePcaKantineClientId() {
  return useGuardedMutation({
    mutationFn: (schoolNumber: string) => currentCoreClient().resolvePcaKantineClientId(schoolNumber, sessionToken()),
  });
}
