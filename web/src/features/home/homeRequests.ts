// The kiosk home's queries as plain option sets, shared by the page's hooks
// and by the start-up, which sends the first of them while the page's code is
// still loading: the home then draws its cards from the cache instead of
// asking only after its code has run.
import { queryOptions, type QueryClient, type QueryKey } from "@tanstack/react-query";
import { queryKeys } from "../../api/queryKeys";
import { currentCoreClient } from "../../runtime/runtimeValues";

export const HEALTH_FAST_POLL_MS = 1000;
/** After the first success health is still checked, slowly, so a core that goes away shows. */
export const HEALTH_SLOW_POLL_MS = 30_000;
const STARTUP_TIMEOUT_MS = 10_000;
/** The set-up status's time-out, told apart from the core's own failures by this message. */
export const STARTUP_TIMEOUT = "STARTUP_TIMEOUT";

/** Every second until the core answers (and again after a failure), then slowly. */
export function healthPollInterval(status: "pending" | "error" | "success"): number {
  return status === "success" ? HEALTH_SLOW_POLL_MS : HEALTH_FAST_POLL_MS;
}

export const healthQuery = () =>
  queryOptions({
    queryKey: queryKeys.health(),
    queryFn: () => currentCoreClient().health(),
    refetchInterval: (query) => healthPollInterval(query.state.status),
    retry: false,
  });

type SetupStatusReply = Awaited<ReturnType<ReturnType<typeof currentCoreClient>["setupStatus"]>>;

/** The set-up status raced against a ten-second timer; each retry gets a fresh key. */
export const setupQuery = (attempt: number) =>
  queryOptions({
    queryKey: queryKeys.setup(attempt),
    queryFn: () =>
      new Promise<SetupStatusReply>((resolve, reject) => {
        const timer = setTimeout(() => reject(new Error(STARTUP_TIMEOUT)), STARTUP_TIMEOUT_MS);
        currentCoreClient()
          .setupStatus()
          .then(resolve, reject)
          .finally(() => clearTimeout(timer));
      }),
    retry: false,
  });

// Queries that the start-up fetched for the page's first mount.
const fetchedForFirstMount = new Set<string>();
const keyText = (key: QueryKey) => JSON.stringify(key);

/**
 * Whether the start-up fetched this query for the page that mounts now; true
 * only once. The page then takes that answer as its mount's own fetch
 * instead of asking again a moment later.
 */
export function takeStartupFetch(key: QueryKey): boolean {
  return fetchedForFirstMount.delete(keyText(key));
}

export const homeProfilesQuery = () =>
  queryOptions({
    queryKey: queryKeys.profiles(),
    queryFn: () => currentCoreClient().listProfileCards(),
    refetchOnMount: "always",
  });

export const familyDashboardQuery = () =>
  queryOptions({
    queryKey: queryKeys.familyDashboard(),
    queryFn: () => currentCoreClient().familyDashboard(),
    refetchOnMount: "always",
    retry: false,
  });

function prefetchForFirstMount(client: QueryClient, queryKey: QueryKey, fetched: Promise<void>): void {
  const key = keyText(queryKey);
  fetchedForFirstMount.add(key);
  void fetched.then(() => {
    // A failed fetch is no answer: the page's mount asks again.
    if (client.getQueryState(queryKey)?.status !== "success") fetchedForFirstMount.delete(key);
  });
}

/**
 * Sends the home's first requests at start-up, in the page's own order: the
 * set-up status first, and the profiles and the family dashboard only for a
 * family that exists. Failures are left to the page, which asks again.
 */
export function startHomeRequests(client: QueryClient): void {
  void client.prefetchQuery(healthQuery());
  // The avatars' module loads beside the set-up status, so that it is there when the cards' data arrives.
  const avatarParts = import("../avatar/avatarParts");
  avatarParts.catch(() => undefined);
  client
    .fetchQuery(setupQuery(0))
    .then((status) => {
      if (status.hasFamily !== true) return;
      const profiles = homeProfilesQuery();
      const dashboard = familyDashboardQuery();
      const profilesFetched = client.prefetchQuery({
        ...profiles,
        queryFn: async () => {
          const cards = await currentCoreClient().listProfileCards();
          // The drawings are asked for the moment the cards' data is in, before the cards are drawn
          // (which happens a task later), so that cards and figures appear together.
          void avatarParts.then((module) => module.preloadAvatars(cards.map((card) => card.avatar))).catch(() => undefined);
          return cards;
        },
      });
      prefetchForFirstMount(client, profiles.queryKey, profilesFetched);
      prefetchForFirstMount(client, dashboard.queryKey, client.prefetchQuery(dashboard));
    })
    .catch(() => undefined);
}
