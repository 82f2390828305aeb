// The profile page's data and its two changes: appearance and PIN.
import { useQuery, useQueryClient } from "@tanstack/react-query";
import { queryKeys } from "../../api/queryKeys";
import type { UserPresentationInput } from "../../contract";
import { useGuardedMutation } from "../../lib/useGuardedMutation";
import { currentCoreClient } from "../../runtime/runtimeValues";
import { useSessionStore } from "../../session/sessionStore";

const FAMILY_SETTINGS_FRESH_MS = 600_000;

export function useUserDashboardQuery(userId: string | undefined) {
  return useQuery({
    queryKey: queryKeys.userDashboard(userId ?? ""),
    queryFn: () => currentCoreClient().personalDashboard(userId ?? ""),
    enabled: Boolean(userId),
    retry: false,
  });
}

export function useFamilySettingsQuery() {
  return useQuery({
    queryKey: queryKeys.familySettings(),
    queryFn: () => currentCoreClient().familyDashboard(),
    retry: false,
    staleTime: FAMILY_SETTINGS_FRESH_MS,
  });
}

export function useSetupStatusQuery() {
  return useQuery({ queryKey: queryKeys.setupRoot(), queryFn: () => currentCoreClient().setupStatus() });
}

export function useProfileTimetablesQuery(userId: string | undefined) {
  return useQuery({
    queryKey: queryKeys.profileTimetables(userId ?? ""),
    queryFn: () => currentCoreClient().listTimetables(userId ?? ""),
    enabled: Boolean(userId),
    retry: false,
  });
}

const token = () => useSessionStore.getState().sessionToken;

export function useSavePresentation(userId: string) {
  const client = useQueryClient();
  return useGuardedMutation({
    mutationFn: (input: UserPresentationInput) => currentCoreClient().updateUserPresentation(userId, input, token()),
    onSuccess: async () => {
      for (const key of [queryKeys.userDashboard(userId), queryKeys.familyDashboard(), queryKeys.users()]) {
        await client.invalidateQueries({ queryKey: key });
      }
    },
  });
}

/** A new PIN, or null to remove it. */
export function useChangePin(userId: string) {
  const client = useQueryClient();
  return useGuardedMutation({
    mutationFn: (pin: string | null) => currentCoreClient().updateUserPin(userId, { pin }, token()),
    onSuccess: async () => {
      for (const key of [queryKeys.userDashboard(userId), queryKeys.users()]) await client.invalidateQueries({ queryKey: key });
    },
  });
}
