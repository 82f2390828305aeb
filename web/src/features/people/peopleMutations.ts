// The people administration's changes. Each marks the change as this
// kiosk's own and refreshes the lists the Part names.
import { useQueryClient, type QueryClient } from "@tanstack/react-query";
import { goneCountsAsDone } from "../../api/alreadyGone";
import { queryKeys } from "../../api/queryKeys";
import type { CreateUserInput, UpdateUserInput } from "../../contract";
import { markLocalChange } from "../../events/localChange";
import { useGuardedMutation } from "../../lib/useGuardedMutation";
import { currentCoreClient } from "../../runtime/runtimeValues";
import { usePermissionStore } from "../../session/permissionStore";
import { useSessionStore } from "../../session/sessionStore";

const token = () => useSessionStore.getState().sessionToken ?? "";

function refreshPeople(queryClient: QueryClient) {
  markLocalChange();
  void queryClient.invalidateQueries({ queryKey: queryKeys.users() });
  void queryClient.invalidateQueries({ queryKey: queryKeys.dashboardRoot() });
}

export function useCreatePerson() {
  const queryClient = useQueryClient();
  return useGuardedMutation({
    mutationFn: (input: CreateUserInput) => currentCoreClient().createUser(input, token()),
    onSuccess: (user) => {
      refreshPeople(queryClient);
      void queryClient.invalidateQueries({ queryKey: queryKeys.user(user.id) });
    },
  });
}

export function useUpdatePerson(userId: string) {
  const queryClient = useQueryClient();
  return useGuardedMutation({
    mutationFn: (input: UpdateUserInput) => currentCoreClient().updateUser(userId, input, token()),
    onSuccess: (user) => {
      // Rights already cached for this person (one's own, above all) follow at once: the pages read them.
      if (usePermissionStore.getState().permissions[user.id] !== undefined) {
        usePermissionStore.getState().rememberUserPermissions(user.id, user.permissions);
      }
      refreshPeople(queryClient);
      void queryClient.invalidateQueries({ queryKey: queryKeys.user(userId) });
    },
  });
}

export function useSetPersonPin(userId: string) {
  const queryClient = useQueryClient();
  return useGuardedMutation({
    mutationFn: (pin: string | null) => currentCoreClient().updateUserPin(userId, { pin }, token()),
    onSuccess: () => refreshPeople(queryClient),
  });
}

export function useDeletePerson() {
  const queryClient = useQueryClient();
  return useGuardedMutation({
    mutationFn: (userId: string) => goneCountsAsDone(currentCoreClient().deleteUser(userId, token())),
    itemKey: (userId) => userId,
    onSuccess: () => refreshPeople(queryClient),
  });
}
