// The family's external connections, for the settings forms that choose
// among them. Only a signed-in session may list them.
import { useQuery } from "@tanstack/react-query";
import { queryKeys } from "../../../api/queryKeys";
import type { Integration } from "../../../contract";
import { currentCoreClient } from "../../../runtime/runtimeValues";
import { useSessionStore } from "../../../session/sessionStore";

export interface IntegrationsOfType<T> {
  connections: T[];
  /** No session, or the list came and holds none of the type: the form points to where connections are made. */
  showHint: boolean;
}

export function useIntegrationsOfType<Type extends Integration["type"]>(
  type: Type,
): IntegrationsOfType<Extract<Integration, { type: Type }>> {
  const token = useSessionStore((state) => state.sessionToken);
  const query = useQuery({
    queryKey: queryKeys.integrations(),
    queryFn: () => currentCoreClient().listIntegrations(token ?? ""),
    enabled: Boolean(token),
  });
  const connections = (query.data ?? []).filter(
    (connection): connection is Extract<Integration, { type: Type }> => connection.type === type,
  );
  return { connections, showHint: !token || (query.isSuccess && connections.length === 0) };
}
