// The system page's queries and actions against the core and the shell.
import { useQuery, useQueryClient } from "@tanstack/react-query";
import { queryKeys } from "../../api/queryKeys";
import { useGuardedMutation } from "../../lib/useGuardedMutation";
import { shellBridge } from "../../runtime";
import { currentCoreClient } from "../../runtime/runtimeValues";
import { readPrerequisiteStatus, readRuntimeDiagnostics } from "./shellReplies";
import { installRunning } from "./updateView";

const INSTALL_POLL_MS = 1000;

/** The health report; the kiosk home polls the same query, so it is read by its last answer. */
export function useHealth(token: string | null) {
  return useQuery({
    queryKey: queryKeys.health(),
    queryFn: () => currentCoreClient().health(),
    enabled: Boolean(token),
    select: (reply) => reply.data,
  });
}

export function useSystemDiagnostics(token: string | null, allowed: boolean) {
  return useQuery({
    queryKey: queryKeys.systemDiagnostics(),
    queryFn: () => currentCoreClient().systemDiagnostics(token ?? ""),
    enabled: Boolean(token) && allowed,
  });
}

export function useBackups(token: string | null, allowed: boolean) {
  return useQuery({
    queryKey: queryKeys.backups(),
    queryFn: () => currentCoreClient().listBackups(token ?? ""),
    enabled: Boolean(token) && allowed,
  });
}

export function useUpdateState(token: string | null, allowed: boolean) {
  return useQuery({
    queryKey: queryKeys.updateState(),
    queryFn: () => currentCoreClient().getUpdateState(token ?? ""),
    enabled: Boolean(token) && allowed,
  });
}

export function useUpdateInstallStatus(token: string | null, allowed: boolean) {
  return useQuery({
    queryKey: queryKeys.updateInstallStatus(),
    queryFn: () => currentCoreClient().getUpdateInstallStatus(token ?? ""),
    enabled: Boolean(token) && allowed,
    refetchInterval: (query) => (installRunning(query.state.data?.phase) ? INSTALL_POLL_MS : false),
  });
}

/** Asked only inside the kiosk shell; elsewhere the card shows "-". */
export function useRuntimeDiagnostics(token: string | null) {
  const bridge = shellBridge();
  return useQuery({
    queryKey: queryKeys.runtimeDiagnostics(),
    queryFn: async () => readRuntimeDiagnostics(await bridge!.invoke("get_runtime_diagnostics")),
    enabled: bridge !== null && Boolean(token),
  });
}

/** Asked only when "Prüfen" is pressed. */
export function useWindowsPrerequisites() {
  const bridge = shellBridge();
  return useQuery({
    queryKey: queryKeys.windowsPrerequisites(),
    queryFn: async () => readPrerequisiteStatus(await bridge!.invoke("get_windows_prerequisite_status")),
    enabled: false,
  });
}

export function useSystemActions(token: string | null) {
  const queryClient = useQueryClient();
  const client = () => currentCoreClient();
  const t = token ?? "";
  const invalidate = (key: readonly unknown[]) => queryClient.invalidateQueries({ queryKey: key });
  return {
    createBackup: useGuardedMutation({
      mutationFn: () => client().createBackup(t),
      onSuccess: () => invalidate(queryKeys.backups()),
    }),
    restore: useGuardedMutation({
      mutationFn: (filePath: string) => client().restoreBackup(filePath, t),
      onSuccess: () => queryClient.invalidateQueries(),
    }),
    retrySync: useGuardedMutation({
      mutationFn: () => client().retryFailedSync(t),
      onSuccess: () => invalidate(queryKeys.systemDiagnostics()),
    }),
    startUpdate: useGuardedMutation({
      mutationFn: () => client().startUpdateInstall(t),
      onSuccess: async () => {
        await invalidate(queryKeys.backups());
        await invalidate(queryKeys.updateInstallStatus());
      },
    }),
    restartForUpdate: useGuardedMutation({
      mutationFn: () => client().restartForUpdate(t),
      onSuccess: async () => {
        await invalidate(queryKeys.updateState());
        await invalidate(queryKeys.updateInstallStatus());
      },
    }),
    restart: useGuardedMutation({ mutationFn: () => client().restartSystem(t) }),
    shutdown: useGuardedMutation({ mutationFn: (pin: string) => client().shutdownSystem(pin, t) }),
  };
}

export type SystemActions = ReturnType<typeof useSystemActions>;
