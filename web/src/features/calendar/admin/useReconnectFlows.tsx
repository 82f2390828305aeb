// The Google reconnect of an account: one flow and one poll per account, shared
// by every calendar card of that account.
import { useQuery } from "@tanstack/react-query";
import { useCallback, useEffect, useState } from "react";
import { queryKeys } from "../../../api/queryKeys";
import { useInFlight } from "../../../lib/inFlight";
import { currentCoreClient } from "../../../runtime/runtimeValues";
import { googleRedirectUri, openExternalUrl } from "./googleRedirect";
import { currentHttpBase } from "../../../runtime/runtimeValues";
import { useCalendarRefresh, useParentToken } from "./useCalendarAdmin";

export const OAUTH_POLL_MS = 1500;
const END_STATES = new Set(["COMPLETED", "FAILED", "EXPIRED"]);

export interface ReconnectFlow {
  state: string | null;
  done: boolean;
  /** The sign-in address is being asked for. */
  requesting: boolean;
  message: string | null;
}

type FlowRecord = Omit<ReconnectFlow, "requesting">;

const IDLE: FlowRecord = { state: null, done: false, message: null };

export interface ReconnectFlows {
  flowOf(accountId: string): ReconnectFlow;
  start(accountId: string): void;
  /** Accounts whose outcome is being polled. */
  waiting: Array<{ accountId: string; state: string }>;
  finish(accountId: string, state: string, status: string, error: string | undefined): void;
}

export function pageOrigin(): string | null {
  return typeof window === "undefined" ? null : window.location.origin;
}

export function useReconnectFlows(): ReconnectFlows {
  const [flows, setFlows] = useState<Record<string, FlowRecord>>({});
  const token = useParentToken();
  const refresh = useCalendarRefresh();
  const put = (accountId: string, patch: Partial<FlowRecord>) =>
    setFlows((current) => ({ ...current, [accountId]: { ...(current[accountId] ?? IDLE), ...patch } }));

  // One sign-in window per account and tap.
  const runs = useInFlight();
  const start = (accountId: string) =>
    void runs.run(() => {
      put(accountId, { message: null });
      return currentCoreClient()
        .googleCalendarAuthUrl(googleRedirectUri(currentHttpBase(), pageOrigin()), accountId, token)
        .then(
          ({ authUrl, state }) => {
            put(accountId, { state, done: false });
            openExternalUrl(authUrl);
          },
          () => put(accountId, { message: "Google-URL konnte nicht erzeugt werden." }),
        );
    }, accountId);

  const finish = useCallback(
    (accountId: string, state: string, status: string, error: string | undefined) => {
      setFlows((current) => {
        const flow = current[accountId];
        if (!flow || flow.state !== state || flow.done) return current;
        const message =
          status === "EXPIRED"
            ? "Google-Flow abgelaufen. Bitte erneut starten."
            : status === "FAILED"
              ? `Google-Reconnect fehlgeschlagen. ${error ? `Details: ${error}` : ""}`
              : null;
        return { ...current, [accountId]: { ...flow, done: true, message } };
      });
      if (status === "COMPLETED") void refresh();
    },
    [refresh],
  );

  return {
    flowOf: (accountId) => ({ ...(flows[accountId] ?? IDLE), requesting: runs.isRunning(accountId) }),
    start,
    finish,
    waiting: Object.entries(flows).flatMap(([accountId, flow]) =>
      flow.state && !flow.done ? [{ accountId, state: flow.state }] : [],
    ),
  };
}

/** Polls one account's outcome every 1.5 s, also while the kiosk's window is in the background. */
export function ReconnectPoll({ accountId, state, finish }: { accountId: string; state: string; finish: ReconnectFlows["finish"] }) {
  const token = useParentToken();
  const { data } = useQuery({
    queryKey: queryKeys.googleReconnectStatus(state),
    queryFn: () => currentCoreClient().googleCalendarOAuthStatus(state, token),
    refetchInterval: OAUTH_POLL_MS,
    refetchIntervalInBackground: true,
    staleTime: 0,
    retry: false,
  });
  const status = data?.status;
  const error = typeof data?.error === "string" ? data.error : undefined;
  useEffect(() => {
    if (status && END_STATES.has(status)) finish(accountId, state, status, error);
  }, [accountId, state, status, error, finish]);
  return null;
}
