import { describe, expect, it } from "vitest";
import { sampleFootballMatch } from "../../../contract/testing/samples";
import { FootballMatch, type FootballMatchesMeta } from "../../../contract";
import { addDaysToDateKey } from "../../../lib/dateKeys";
import {
  allowedLeagues,
  berlinDateKey,
  hasLiveMatch,
  kickoffClock,
  kickoffDate,
  latestFirst,
  passesFilters,
  quotaLine,
  refreshErrorText,
  refreshNeedsConfirmation,
  statusLabel,
  teamInitials,
} from "./footballModel";

describe("Berlin days", () => {
  it.each([
    ["2026-12-17T22:59:00Z", "2026-12-17"],
    ["2026-12-17T23:00:00Z", "2026-12-18"],
    ["2026-07-01T21:59:00Z", "2026-07-01"],
    ["2026-07-01T22:00:00Z", "2026-07-02"],
  ])("%s is %s in Berlin", (instant, date) => {
    expect(berlinDateKey(new Date(instant))).toBe(date);
  });

  it.each([
    ["2026-03-29", -1, "2026-03-28"],
    ["2026-03-28", 1, "2026-03-29"],
    ["2026-10-25", 1, "2026-10-26"],
    ["2026-12-31", 1, "2027-01-01"],
    ["2028-03-01", -1, "2028-02-29"],
  ])("%s %+i day → %s", (date, days, expected) => {
    expect(addDaysToDateKey(date, days)).toBe(expected);
  });

  it.each([
    ["2026-12-18T14:30:00Z", "15:30", "18.12.2026"],
    ["2026-07-18T18:45:00Z", "20:45", "18.07.2026"],
    ["2026-12-18T23:30:00Z", "00:30", "19.12.2026"],
  ])("kick-off %s reads %s on %s", (instant, time, date) => {
    expect(kickoffClock(instant)).toBe(time);
    expect(kickoffDate(instant)).toBe(date);
  });
});

describe("status labels", () => {
  const kickoffAtUtc = "2026-12-18T14:30:00Z";
  it.each([
    ["SCHEDULED", null, "15:30"],
    ["LIVE", null, "LIVE"],
    ["LIVE", 67, "LIVE · 67'"],
    ["HALFTIME", 45, "HALBZEIT"],
    ["FINISHED", 90, "ENDE"],
    ["FINISHED_AFTER_EXTRA_TIME", 120, "N.V."],
    ["FINISHED_AFTER_PENALTIES", 120, "N.E."],
    ["POSTPONED", null, "VERSCHOBEN"],
    ["CANCELLED", null, "ABGESAGT"],
    ["SUSPENDED", 30, "UNTERBROCHEN"],
    ["INTERRUPTED", 30, "UNTERBROCHEN"],
    ["UNKNOWN", null, "UNBEKANNT"],
  ] as const)("%s (%o) → %s", (status, elapsed, label) => {
    expect(statusLabel({ status: status as never, elapsed, kickoffAtUtc })).toBe(label);
  });
});

describe("team initials", () => {
  it.each([
    ["Borussia Dortmund", "BD"],
    ["Borussia Mönchengladbach", "BM"],
    ["FC Bayern München", "FCB"],
    ["1. FC Köln", "FCK"],
    ["SV Werder Bremen", "SVW"],
    ["Hertha BSC", "HB"],
    ["VfB Stuttgart", "VFB"],
    ["Eintracht Frankfurt-Main", "EFM"],
    ["Paris Saint-Germain", "PSG"],
    ["Fortuna Düsseldorf", "FD"],
    ["Straßburg", "S"],
    ["ßv Rot", "SSV"],
    ["Ölkrug Ärzte Über", "OAU"],
    ["1860 München", "M"],
    ["04", "04"],
    ["12345", "123"],
    ["!!! ---", "?"],
    ["", "?"],
  ])("%j → %s", (name, initials) => {
    expect(teamInitials(name)).toBe(initials);
  });
});

describe("filters and order", () => {
  const match = (id: number, leagueId: number, kickoffAtUtc: string) => {
    const base = sampleFootballMatch();
    return FootballMatch.parse({ ...base, id, kickoffAtUtc, league: { ...base.league, id: leagueId } });
  };

  it("keeps the default leagues' order whatever the order of the ids", () => {
    expect(allowedLeagues([2, 78]).map((league) => league.id)).toEqual([78, 2]);
  });

  it.each([
    [78, [78, 79], "ALL", true],
    [81, [78, 79], "ALL", false],
    [78, [78, 79], 79, false],
    [79, [78, 79], 79, true],
  ] as const)("league %i with allowed %j and filter %j passes: %s", (leagueId, allowed, filter, passes) => {
    expect(passesFilters(match(1, leagueId, "2026-12-18T14:30:00Z"), allowed, filter)).toBe(passes);
  });

  it("sorts a day section by kick-off, latest first", () => {
    const sorted = latestFirst([match(1, 78, "2026-12-18T14:30:00Z"), match(2, 78, "2026-12-18T19:45:00Z"), match(3, 78, "2026-12-18T17:30:00Z")]);
    expect(sorted.map((m) => m.id)).toEqual([2, 3, 1]);
  });

  it("polls only while a match is running", () => {
    const day = (status: string) => ({ matches: [{ ...match(1, 78, "2026-12-18T14:30:00Z"), status: status as never }] });
    expect([hasLiveMatch(day("LIVE")), hasLiveMatch(day("HALFTIME")), hasLiveMatch(day("FINISHED")), hasLiveMatch(undefined)]).toEqual([true, true, false, false]);
  });
});

describe("quota", () => {
  const meta = (quota: FootballMatchesMeta["quota"], fetchedAt: string | null = "2026-12-18T13:05:00Z"): FootballMatchesMeta => ({
    cached: true,
    stale: false,
    fetchedAt,
    source: "CACHE",
    nextRefreshAt: null,
    warning: null,
    quota,
  });

  it.each([
    [20, true],
    [21, false],
    [0, true],
    [null, false],
  ])("with %o remaining the refresh asks first: %s", (remaining, asks) => {
    expect(refreshNeedsConfirmation(meta({ limit: 100, remaining, used: 0 }))).toBe(asks);
  });

  it.each([
    [{ limit: 100, remaining: 88, used: 12 }, "2026-12-18T13:05:00Z", "API 12/100 · Cache 14:05"],
    [{ limit: null, remaining: null, used: 12 }, "2026-12-18T13:05:00Z", "API 12 · Cache 14:05"],
    [{ limit: 100, remaining: null, used: null }, null, "API – · Cache –"],
  ])("footer of %j", (quota, fetchedAt, line) => {
    expect(quotaLine(meta(quota, fetchedAt))).toBe(line);
  });

  it.each([
    ["FOOTBALL_QUOTA_EXHAUSTED", "API-Kontingent für heute ist aufgebraucht."],
    ["FOOTBALL_BACKOFF_ACTIVE", "API pausiert nach Limit-Fehler. Bitte später erneut versuchen."],
    ["FOOTBALL_PLAN_LIMIT", "Für dieses Datum im API-Plan nicht verfügbar."],
    ["FOOTBALL_API_ERROR", "API-Football ist gerade nicht erreichbar."],
    ["HTTP_500", "Aktualisieren fehlgeschlagen."],
    [undefined, "Aktualisieren fehlgeschlagen."],
  ])("refresh error %s", (code, text) => {
    expect(refreshErrorText(code)).toBe(text);
  });
});
