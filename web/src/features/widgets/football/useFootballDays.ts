// The match days the football widget shows, one query per Berlin date,
// shared by every football widget of the page. A day's query polls once a
// minute while its last answer has a running match, and stops after the
// first answer without one.
import { useQueries } from "@tanstack/react-query";
import type { FootballMatchDay, FootballWidgetData } from "../../../contract";
import { queryKeys } from "../../../api/queryKeys";
import { currentCoreClient } from "../../../runtime/runtimeValues";
import { hasLiveMatch, LIVE_POLL_MS } from "./footballModel";

export function footballDayQuery(date: string, seed: FootballWidgetData | null) {
  return {
    queryKey: queryKeys.footballMatches(date),
    queryFn: () => currentCoreClient().getFootballMatches(date),
    refetchInterval: (query: { state: { data?: FootballMatchDay } }) => (hasLiveMatch(query.state.data) ? LIVE_POLL_MS : false),
    // The dashboard's matches stand in only for the very date they were made for:
    // after midnight they are yesterday's and must not pass for today's.
    initialData: seed && seed.date === date ? { date: seed.date, matches: seed.matches, meta: seed.meta } : undefined,
  };
}

/** The queries of the given dates, in their order. */
export function useFootballDays(dates: readonly string[], seed: FootballWidgetData | null) {
  return useQueries({ queries: dates.map((date) => footballDayQuery(date, seed)) });
}
