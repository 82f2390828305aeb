// Matches of the chosen competitions for yesterday, today and tomorrow in
// Berlin time. Unlike most widgets it loads further days itself, polls while
// a match is running, and lets the family refresh a day, asking first when
// the API quota is nearly used up.
import type { UseQueryResult } from "@tanstack/react-query";
import { RefreshCw } from "lucide-react";
import { useState, type ReactNode } from "react";
import { TovenaApiError } from "../../../api/errors";
import type { FootballDay, FootballMatchDay, FootballMatchesMeta, FootballWidgetData, FootballWidgetSettings } from "../../../contract";
import { addDaysToDateKey } from "../../../lib/dateKeys";
import { cn } from "../../../ui/cn";
import type { WidgetBodyProps } from "../../dashboard/widgetFramework";
import { FootballRefreshDialog } from "./FootballRefreshDialog";
import {
  DAY_LABELS,
  DAY_OFFSETS,
  SECTION_ORDER,
  allowedLeagues,
  berlinDateKey,
  latestFirst,
  passesFilters,
  quotaLine,
  refreshErrorText,
  refreshNeedsConfirmation,
  type LeagueFilter,
} from "./footballModel";
import { MatchCard } from "./MatchCard";
import { useFootballDays } from "./useFootballDays";
import { useRefreshFootballDay } from "./useRefreshFootballDay";

const NOT_CONFIGURED = "API-Football ist auf dem Server nicht konfiguriert (TOVENA_API_FOOTBALL_KEY fehlt).";
const SWITCH_DAYS: readonly FootballDay[] = ["YESTERDAY", "TODAY", "TOMORROW"];

export function FootballWidget({ widget }: WidgetBodyProps) {
  if (widget.widgetType !== "football.matches") return null;
  if (widget.status === "CONFIG_REQUIRED") return <p className="text-sm text-amber-700">{NOT_CONFIGURED}</p>;
  return <FootballBoard settings={widget.settings} seed={widget.renderData} />;
}

const errorCode = (error: unknown) => (error instanceof TovenaApiError ? error.code : undefined);

function FootballBoard({ settings, seed }: { settings: FootballWidgetSettings; seed: FootballWidgetData | null }) {
  const [day, setDay] = useState<FootballDay>("TODAY");
  const [filter, setFilter] = useState<LeagueFilter>("ALL");
  const [confirming, setConfirming] = useState(false);
  const refresh = useRefreshFootballDay();

  const today = berlinDateKey(new Date());
  const dateOf = (which: FootballDay) => addDaysToDateKey(today, DAY_OFFSETS[which]);
  const dateSwitch = settings.showDateToggle;
  const chosenDate = dateSwitch ? dateOf(day) : today;

  // The visible days fill the cache (and poll while live) in both modes; the chosen day always runs.
  const dates = [...new Set([...settings.visibleDates.map(dateOf), chosenDate])];
  const queries = useFootballDays(dates, seed);
  const queryOf = (date: string) => queries[dates.indexOf(date)] as UseQueryResult<FootballMatchDay>;

  const leagues = allowedLeagues(settings.leagueIds);
  const allowedIds: number[] = leagues.map((league) => league.id);
  const showFilter = settings.showLeagueFilter && leagues.length > 1;
  const activeFilter: LeagueFilter = settings.showLeagueFilter && (filter === "ALL" || allowedIds.includes(filter)) ? filter : "ALL";
  const shownMatches = (matches: FootballMatchDay["matches"]) => matches.filter((match) => passesFilters(match, allowedIds, activeFilter));
  const seedFor = (date: string) => (seed && seed.date === date ? seed : null);

  let list: ReactNode;
  let meta: FootballMatchesMeta | undefined;
  let fetching: boolean;
  if (dateSwitch) {
    const query = queryOf(chosenDate);
    const matches = shownMatches(query.data?.matches ?? seedFor(chosenDate)?.matches ?? []);
    meta = query.data?.meta ?? seedFor(chosenDate)?.meta;
    fetching = query.isFetching;
    if (matches.length > 0) list = <MatchList matches={matches} showLogos={settings.showLogos} />;
    else if (query.isError && errorCode(query.error) === "FOOTBALL_PLAN_LIMIT")
      list = <p className="text-sm text-amber-700">Für dieses Datum im API-Plan nicht verfügbar.</p>;
    else if (query.isError) list = <p className="text-sm text-red-700">Spiele konnten nicht geladen werden. Bitte später erneut versuchen.</p>;
    else if (query.isFetching || query.isPending) list = <p className="text-sm text-slate-500">Spiele werden geladen.</p>;
    else list = <p className="text-sm text-slate-500">Keine Spiele an diesem Tag.</p>;
  } else {
    const sections = SECTION_ORDER.filter((which) => settings.visibleDates.includes(which)).map((which) => {
      const query = queryOf(dateOf(which));
      return { which, query, matches: latestFirst(shownMatches(query.data?.matches ?? [])) };
    });
    const shown = sections.filter((section) => section.matches.length > 0);
    meta = shown[0]?.query.data?.meta;
    fetching = sections.some((section) => section.query.isFetching);
    list =
      shown.length === 0 ? (
        <p className="text-sm text-slate-500">Keine Spiele in den ausgewählten Tagen.</p>
      ) : (
        shown.map((section) => (
          <section key={section.which} data-testid={`football-section-${section.which.toLowerCase()}`}>
            <h4 className="mb-1 text-xs font-semibold uppercase tracking-wide text-slate-500">{DAY_LABELS[section.which]}</h4>
            <MatchList matches={section.matches} showLogos={settings.showLogos} />
          </section>
        ))
      );
  }

  const refreshMeta = queryOf(chosenDate).data?.meta ?? seedFor(chosenDate)?.meta;
  const startRefresh = () => refresh.mutate(chosenDate);
  const onRefresh = () => {
    if (refreshNeedsConfirmation(refreshMeta)) setConfirming(true);
    else startRefresh();
  };

  const refreshButton = (
    <button
      type="button"
      className="widget-action ml-auto rounded-lg p-2 text-slate-600 hover:bg-slate-100 disabled:opacity-40"
      title="Aktualisieren"
      aria-label="Aktualisieren"
      data-testid="football-refresh"
      disabled={refresh.isPending}
      onClick={onRefresh}
    >
      <RefreshCw size={18} aria-hidden="true" className={cn((refresh.isPending || fetching) && "animate-spin")} />
    </button>
  );

  return (
    <div className="flex flex-col gap-2" data-testid="football-widget">
      <div className="flex items-center gap-1">
        {dateSwitch
          ? SWITCH_DAYS.map((which) => (
              <button
                key={which}
                type="button"
                data-testid={`football-day-${which.toLowerCase()}`}
                aria-pressed={day === which}
                className={cn(
                  "widget-action rounded-full px-3 py-1 text-sm font-medium",
                  day === which ? "bg-slate-900 text-white" : "bg-slate-100 text-slate-700",
                )}
                onClick={() => setDay(which)}
              >
                {DAY_LABELS[which]}
              </button>
            ))
          : null}
        {refreshButton}
      </div>
      {showFilter ? (
        <div className="flex flex-wrap gap-1">
          {[{ id: "ALL" as const, label: "Alle" }, ...leagues.map((league) => ({ id: league.id, label: league.shortName }))].map((pill) => (
            <button
              key={pill.id}
              type="button"
              data-testid={`football-league-${String(pill.id).toLowerCase()}`}
              aria-pressed={activeFilter === pill.id}
              className={cn(
                "widget-action rounded-full px-3 py-1 text-xs font-medium",
                activeFilter === pill.id ? "bg-slate-900 text-white" : "bg-slate-100 text-slate-700",
              )}
              onClick={() => setFilter(pill.id)}
            >
              {pill.label}
            </button>
          ))}
        </div>
      ) : null}
      {refresh.isError ? (
        <p className="text-sm text-amber-700" data-testid="football-refresh-error">
          {refreshErrorText(errorCode(refresh.error))}
        </p>
      ) : null}
      <div className="flex flex-col gap-3">{list}</div>
      {meta ? (
        <div className="flex flex-wrap gap-x-2 text-xs text-slate-500">
          {settings.showQuota ? <span data-testid="football-quota">{quotaLine(meta)}</span> : null}
          {meta.stale ? <span className="text-amber-600">Daten möglicherweise veraltet</span> : null}
        </div>
      ) : null}
      {confirming ? (
        <FootballRefreshDialog
          remaining={refreshMeta?.quota.remaining ?? 0}
          onCancel={() => setConfirming(false)}
          onConfirm={() => {
            setConfirming(false);
            startRefresh();
          }}
        />
      ) : null}
    </div>
  );
}

function MatchList({ matches, showLogos }: { matches: FootballMatchDay["matches"]; showLogos: boolean }) {
  return (
    <ul className="flex flex-col gap-2">
      {matches.map((match) => (
        <MatchCard key={match.id} match={match} showLogos={showLogos} />
      ))}
    </ul>
  );
}
