import type { FootballMatch } from "../../../contract";
import { cn } from "../../../ui/cn";
import { isLiveStatus, kickoffClock, kickoffDate, statusLabel } from "./footballModel";
import { TeamLogo } from "./TeamLogo";

function Team({ team, showLogo, away }: { team: FootballMatch["homeTeam"]; showLogo: boolean; away?: boolean }) {
  return (
    <div className={cn("flex min-w-0 flex-1 items-center gap-2", away && "flex-row-reverse text-right")}>
      {showLogo ? <TeamLogo teamId={team.id} name={team.name} /> : null}
      <span className={cn("truncate", team.winner === true ? "font-bold text-slate-900" : "text-slate-700")}>{team.name}</span>
    </div>
  );
}

export function MatchCard({ match, showLogos }: { match: FootballMatch; showLogos: boolean }) {
  const live = isLiveStatus(match.status);
  const competition = [match.league.name, match.league.round ?? ""].filter((part) => part !== "").join(" · ");
  const hasScore = match.score.home !== null || match.score.away !== null;
  return (
    <li
      data-testid={`football-match-${match.id}`}
      data-status={match.status}
      className={cn("rounded-xl px-3 py-2 text-sm", live ? "bg-green-50 ring-2 ring-green-400" : "bg-slate-50")}
    >
      <div className="flex items-center justify-between gap-2 text-xs text-slate-500">
        <span className="truncate" title={competition}>
          {competition}
        </span>
        <span className="flex shrink-0 items-center gap-1 font-semibold text-slate-700" data-testid="football-match-status">
          {live ? <span className="h-2 w-2 animate-pulse rounded-full bg-green-500" aria-hidden="true" /> : null}
          {statusLabel(match)}
        </span>
      </div>
      <div className="my-1 flex items-center gap-2">
        <Team team={match.homeTeam} showLogo={showLogos} />
        <span className={cn("shrink-0 px-2 text-base font-semibold", hasScore ? "text-slate-900" : "text-slate-500")}>
          {hasScore ? `${match.score.home ?? "–"} : ${match.score.away ?? "–"}` : "–"}
        </span>
        <Team team={match.awayTeam} showLogo={showLogos} away />
      </div>
      <p className="text-xs text-slate-500">
        {match.venue?.trim() || "Ort unbekannt"} · {kickoffDate(match.kickoffAtUtc)} · {kickoffClock(match.kickoffAtUtc)}
      </p>
    </li>
  );
}
