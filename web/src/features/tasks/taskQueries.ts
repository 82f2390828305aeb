// The tasks administration's reads and changes. Every change marks itself as
// local, so the event stream's echo of it refreshes nothing twice.
import { useQuery, useQueryClient } from "@tanstack/react-query";
import { goneCountsAsDone } from "../../api/alreadyGone";
import { queryKeys } from "../../api/queryKeys";
import type { Task, TaskInput } from "../../contract";
import { markLocalChange } from "../../events/localChange";
import { useGuardedMutation } from "../../lib/useGuardedMutation";
import { currentCoreClient } from "../../runtime/runtimeValues";
import { useSessionStore } from "../../session/sessionStore";

export function useAdminTasks() {
  return useQuery({ queryKey: queryKeys.adminTasks(), queryFn: () => currentCoreClient().listTasks() });
}

export function useTask(taskId: string | undefined) {
  return useQuery({
    queryKey: queryKeys.task(taskId ?? ""),
    queryFn: () => currentCoreClient().getTask(taskId ?? ""),
    enabled: Boolean(taskId),
  });
}

export function useSaveTask(taskId: string | undefined) {
  const queryClient = useQueryClient();
  return useGuardedMutation({
    mutationFn: (input: TaskInput): Promise<Task> => {
      const token = useSessionStore.getState().sessionToken ?? "";
      markLocalChange();
      return taskId ? currentCoreClient().updateTask(taskId, input, token) : currentCoreClient().createTask(input, token);
    },
    onSuccess: async (saved) => {
      await Promise.all([
        queryClient.invalidateQueries({ queryKey: queryKeys.tasksRoot() }),
        queryClient.invalidateQueries({ queryKey: queryKeys.task(saved.id) }),
        queryClient.invalidateQueries({ queryKey: queryKeys.dashboardRoot() }),
      ]);
    },
  });
}

export function useDeleteTask() {
  const queryClient = useQueryClient();
  return useGuardedMutation({
    mutationFn: (taskId: string) => {
      markLocalChange();
      return goneCountsAsDone(currentCoreClient().deleteTask(taskId, useSessionStore.getState().sessionToken ?? ""));
    },
    itemKey: (taskId) => taskId,
    onSettled: async () => {
      await Promise.all([
        queryClient.invalidateQueries({ queryKey: queryKeys.tasksRoot() }),
        queryClient.invalidateQueries({ queryKey: queryKeys.dashboardRoot() }),
      ]);
    },
  });
}
