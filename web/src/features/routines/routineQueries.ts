// The routines administration's reads and changes, all with the parent's token.
import { useQuery, useQueryClient } from "@tanstack/react-query";
import { goneCountsAsDone } from "../../api/alreadyGone";
import { queryKeys } from "../../api/queryKeys";
import type { RoutineTemplate, RoutineTemplateInput } from "../../contract";
import { markLocalChange } from "../../events/localChange";
import { useGuardedMutation } from "../../lib/useGuardedMutation";
import { currentCoreClient } from "../../runtime/runtimeValues";
import { useSessionStore } from "../../session/sessionStore";

const token = () => useSessionStore.getState().sessionToken ?? "";

export function useRoutineTemplates() {
  const signedIn = useSessionStore((state) => Boolean(state.sessionToken));
  return useQuery({
    queryKey: queryKeys.routineTemplates(),
    queryFn: () => currentCoreClient().listRoutineTemplates(token()),
    enabled: signedIn,
  });
}

export function useRoutineTemplate(templateId: string | undefined) {
  return useQuery({
    queryKey: queryKeys.routineTemplate(templateId ?? ""),
    queryFn: () => currentCoreClient().getRoutineTemplate(templateId ?? "", token()),
    enabled: Boolean(templateId),
  });
}

export function useSaveRoutineTemplate(templateId: string | undefined) {
  const queryClient = useQueryClient();
  return useGuardedMutation({
    mutationFn: (input: RoutineTemplateInput): Promise<RoutineTemplate> => {
      markLocalChange();
      const client = currentCoreClient();
      return templateId ? client.updateRoutineTemplate(templateId, input, token()) : client.createRoutineTemplate(input, token());
    },
    onSuccess: async (saved) => {
      await Promise.all([
        queryClient.invalidateQueries({ queryKey: queryKeys.routineTemplates() }),
        queryClient.invalidateQueries({ queryKey: queryKeys.routineTemplate(saved.id) }),
        queryClient.invalidateQueries({ queryKey: queryKeys.dashboardRoot() }),
      ]);
    },
  });
}

export function useDeleteRoutineTemplate() {
  const queryClient = useQueryClient();
  return useGuardedMutation({
    mutationFn: (templateId: string) => {
      markLocalChange();
      return goneCountsAsDone(currentCoreClient().deleteRoutineTemplate(templateId, token()));
    },
    itemKey: (templateId) => templateId,
    onSettled: async () => {
      await Promise.all([
        queryClient.invalidateQueries({ queryKey: queryKeys.routineTemplates() }),
        queryClient.invalidateQueries({ queryKey: queryKeys.dashboardRoot() }),
      ]);
    },
  });
}
