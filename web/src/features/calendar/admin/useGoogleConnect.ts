// The Google sign-in flow of a new calendar: address, outcome poll, code
// fallback, and the account's calendars once it is connected.
import { useQuery } from "@tanstack/react-query";
import { useEffect, useRef, useState } from "react";
import { queryKeys } from "../../../api/queryKeys";
import type { GoogleCalendarEntry } from "../../../contract";
import { useInFlight } from "../../../lib/inFlight";
import { currentCoreClient, currentHttpBase } from "../../../runtime/runtimeValues";
import { googleRedirectUri } from "./googleRedirect";
import { useParentToken } from "./useCalendarAdmin";
import { OAUTH_POLL_MS, pageOrigin } from "./useReconnectFlows";

const END_STATES = new Set(["COMPLETED", "FAILED", "EXPIRED"]);

export interface GoogleConnect {
  redirectUri: string;
  authUrl: string | null;
  state: string | null;
  code: string;
  setCode(code: string): void;
  urlPending: boolean;
  connectPending: boolean;
  accountId: string | null;
  offered: GoogleCalendarEntry[];
  chosenId: string | null;
  choose(id: string): void;
  waiting: boolean;
  failed: boolean;
  outcomeError: string | null;
  requestUrl(): void;
  connectByCode(): void;
  markImportFailed(): void;
}

/** `onChosen` gets the chosen calendar, to replace the name and colour fields. */
export function useGoogleConnect(onChosen: (entry: GoogleCalendarEntry) => void): GoogleConnect {
  const token = useParentToken();
  const [redirectUri, setRedirectUri] = useState(() => googleRedirectUri(currentHttpBase(), pageOrigin()));
  const [authUrl, setAuthUrl] = useState<string | null>(null);
  const [state, setState] = useState<string | null>(null);
  const [code, setCode] = useState("");
  const [accountId, setAccountId] = useState<string | null>(null);
  const [offered, setOffered] = useState<GoogleCalendarEntry[]>([]);
  const [chosenId, setChosenId] = useState<string | null>(null);
  const [failed, setFailed] = useState(false);
  const mounted = useRef(true);
  const runs = useInFlight();
  const chosenRef = useRef(onChosen);
  useEffect(() => {
    chosenRef.current = onChosen;
  });
  useEffect(() => {
    mounted.current = true;
    return () => {
      mounted.current = false;
    };
  }, []);

  const connectAccount = (id: string, entries: GoogleCalendarEntry[]) => {
    if (!mounted.current) return;
    setAccountId(id);
    setOffered(entries);
    const first = entries[0];
    setChosenId(first?.id ?? null);
    if (first) chosenRef.current(first);
  };

  const outcome = useQuery({
    queryKey: queryKeys.googleOAuthStatus(state ?? ""),
    queryFn: () => currentCoreClient().googleCalendarOAuthStatus(state ?? "", token),
    enabled: Boolean(state) && !accountId,
    // The poll ends with the outcome; also while the kiosk's window is in the background.
    refetchInterval: (query) => (END_STATES.has(query.state.data?.status ?? "") ? false : OAUTH_POLL_MS),
    refetchIntervalInBackground: true,
    staleTime: 0,
    retry: false,
  });
  const status = outcome.data?.status;
  const completedAccount = (outcome.data?.account as { accountId?: unknown } | null | undefined)?.accountId;
  const loadingAccount = useRef<string | null>(null);
  useEffect(() => {
    if (status !== "COMPLETED") return;
    if (typeof completedAccount !== "string" || accountId || loadingAccount.current === completedAccount) return;
    loadingAccount.current = completedAccount;
    // Without the account's calendars the panel keeps waiting, as if the callback had not come.
    currentCoreClient()
      .listGoogleCalendars(completedAccount, token)
      .then((entries) => connectAccount(completedAccount, entries), () => undefined);
  }, [status, completedAccount, accountId, token]);

  const outcomeFailed = status === "FAILED" || status === "EXPIRED";
  const outcomeError = typeof outcome.data?.error === "string" && outcome.data.error !== "" ? outcome.data.error : null;

  return {
    redirectUri,
    authUrl,
    state,
    code,
    setCode,
    urlPending: runs.isRunning("url"),
    connectPending: runs.isRunning("connect"),
    accountId,
    offered,
    chosenId,
    choose(id) {
      setChosenId(id);
      const entry = offered.find((candidate) => candidate.id === id);
      if (entry) chosenRef.current(entry);
    },
    waiting: Boolean(state) && !accountId && !outcomeFailed,
    failed: failed || outcomeFailed,
    outcomeError: outcomeFailed ? outcomeError : null,
    requestUrl() {
      void runs.run(() => {
        setFailed(false);
        return currentCoreClient()
          .googleCalendarAuthUrl(redirectUri, undefined, token)
          .then(
            (reply) => {
              if (!mounted.current) return;
              setAuthUrl(reply.authUrl);
              setState(reply.state);
              setRedirectUri(reply.redirectUri);
            },
            () => mounted.current && setFailed(true),
          );
      }, "url");
    },
    connectByCode() {
      void runs.run(() => {
        setFailed(false);
        return currentCoreClient()
          .connectGoogleCalendar({ code, redirectUri, ...(state ? { state } : {}) }, token)
          .then(
            async (connection) => {
              const entries = await currentCoreClient()
                .listGoogleCalendars(connection.accountId, token)
                .catch(() => [] as GoogleCalendarEntry[]);
              connectAccount(connection.accountId, entries);
            },
            () => mounted.current && setFailed(true),
          );
      }, "connect");
    },
    markImportFailed() {
      setFailed(true);
    },
  };
}
