// The football widget's rules: Berlin calendar days, which matches pass the
// filters, how a match's status and time read, and when the refresh asks
// first. Every date and clock time is Berlin's, whatever the device's zone.
import { CODE_TEXTS } from "../../../api/errorText";
import type { FootballDay, FootballMatch, FootballMatchDay, FootballMatchesMeta } from "../../../contract";
import { DEFAULT_FOOTBALL_LEAGUES } from "../../../contract";
import { zoneDateKey } from "../../../lib/dateKeys";

export const FOOTBALL_ZONE = "Europe/Berlin";
export const LIVE_POLL_MS = 60_000;
export const QUOTA_WARNING_REMAINING = 20;

const clock = new Intl.DateTimeFormat("de-DE", { timeZone: FOOTBALL_ZONE, hour: "2-digit", minute: "2-digit", hourCycle: "h23" });
const calendarDate = new Intl.DateTimeFormat("de-DE", { timeZone: FOOTBALL_ZONE, day: "2-digit", month: "2-digit", year: "numeric" });

/** Today in Berlin as YYYY-MM-DD. */
export function berlinDateKey(now: Date): string {
  return zoneDateKey(now, FOOTBALL_ZONE);
}

export const DAY_OFFSETS: Record<FootballDay, number> = { YESTERDAY: -1, TODAY: 0, TOMORROW: 1 };
export const DAY_LABELS: Record<FootballDay, string> = { YESTERDAY: "Gestern", TODAY: "Heute", TOMORROW: "Morgen" };
/** Day sections are listed from the future to the past. */
export const SECTION_ORDER: readonly FootballDay[] = ["TOMORROW", "TODAY", "YESTERDAY"];

export function kickoffClock(kickoffAtUtc: string): string {
  const instant = new Date(kickoffAtUtc);
  return Number.isNaN(instant.getTime()) ? "–" : clock.format(instant);
}

export function kickoffDate(kickoffAtUtc: string): string {
  const instant = new Date(kickoffAtUtc);
  return Number.isNaN(instant.getTime()) ? "–" : calendarDate.format(instant);
}

export const isLiveStatus = (status: string): boolean => status === "LIVE" || status === "HALFTIME";

/** Whether a day's answer holds a running match, which keeps its query polling. */
export function hasLiveMatch(day: Pick<FootballMatchDay, "matches"> | undefined): boolean {
  return Boolean(day?.matches.some((match) => isLiveStatus(match.status)));
}

export function statusLabel(match: Pick<FootballMatch, "status" | "elapsed" | "kickoffAtUtc">): string {
  switch (match.status) {
    case "SCHEDULED":
      return kickoffClock(match.kickoffAtUtc);
    case "LIVE":
      return match.elapsed === null ? "LIVE" : `LIVE · ${match.elapsed}'`;
    case "HALFTIME":
      return "HALBZEIT";
    case "FINISHED":
      return "ENDE";
    case "FINISHED_AFTER_EXTRA_TIME":
      return "N.V.";
    case "FINISHED_AFTER_PENALTIES":
      return "N.E.";
    case "POSTPONED":
      return "VERSCHOBEN";
    case "CANCELLED":
      return "ABGESAGT";
    case "SUSPENDED":
    case "INTERRUPTED":
      return "UNTERBROCHEN";
    default:
      return "UNBEKANNT";
  }
}

/** Up to three letters standing in for a club whose logo did not load. */
export function teamInitials(name: string): string {
  const parts = name
    .normalize("NFD")
    .replace(/\p{M}/gu, "")
    .replace(/ß/gi, "ss")
    .split(/[\s\-/]+/)
    .map((part) => part.replace(/[^A-Za-z0-9]/g, ""))
    .filter((part) => part !== "");
  if (parts.length === 0) return "?";
  const hasLetter = (part: string) => /[A-Za-z]/.test(part);
  const first = parts.findIndex(hasLetter);
  if (first < 0) return parts[0].slice(0, 3).toUpperCase();
  let initials: string;
  let rest: string[];
  if (parts[first].length <= 3) {
    initials = parts[first].toUpperCase();
    rest = parts.slice(first + 1);
  } else {
    initials = "";
    rest = parts;
  }
  for (const part of rest) {
    if (initials.length >= 3) break;
    if (hasLetter(part)) initials += part[0].toUpperCase();
  }
  return initials === "" ? "?" : initials;
}

export type LeagueFilter = "ALL" | number;

export function allowedLeagues(leagueIds: readonly number[]) {
  return DEFAULT_FOOTBALL_LEAGUES.filter((league) => leagueIds.includes(league.id));
}

export function passesFilters(match: FootballMatch, allowedIds: readonly number[], filter: LeagueFilter): boolean {
  return allowedIds.includes(match.league.id) && (filter === "ALL" || match.league.id === filter);
}

export function latestFirst(matches: readonly FootballMatch[]): FootballMatch[] {
  return [...matches].sort((a, b) => Date.parse(b.kickoffAtUtc) - Date.parse(a.kickoffAtUtc));
}

/** The refresh asks first when the quota is known and nearly used up. */
export function refreshNeedsConfirmation(meta: FootballMatchesMeta | undefined): boolean {
  const remaining = meta?.quota.remaining;
  return remaining !== null && remaining !== undefined && remaining <= QUOTA_WARNING_REMAINING;
}

// The codes of the football service whose shared texts the refresh line shows.
const REFRESH_CODES = new Set(["FOOTBALL_QUOTA_EXHAUSTED", "FOOTBALL_BACKOFF_ACTIVE", "FOOTBALL_PLAN_LIMIT", "FOOTBALL_API_ERROR"]);

export function refreshErrorText(code: string | undefined): string {
  return code !== undefined && REFRESH_CODES.has(code) ? CODE_TEXTS[code] : "Aktualisieren fehlgeschlagen.";
}

/** "API 12/100 · Cache 14:05". */
export function quotaLine(meta: FootballMatchesMeta): string {
  const { used, limit } = meta.quota;
  const usage = used === null ? "–" : limit === null ? String(used) : `${used}/${limit}`;
  const fetched = meta.fetchedAt ? kickoffClock(meta.fetchedAt) : "–";
  return `API ${usage} · Cache ${fetched}`;
}
