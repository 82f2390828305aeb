// @vitest-environment jsdom
import { act, cleanup, fireEvent, screen, within } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { recordingFetch, type FakeReply, type RecordedRequest } from "../../../api/testing/recordingFetch";
import { DEFAULT_FOOTBALL_LEAGUES } from "../../../contract";
import { sampleFootballMatch } from "../../../contract/testing/samples";
import { renderWithProviders, widgetOf } from "../testing/widgetTesting";
import { FootballWidget } from "./FootballWidget";

// 14:00 in Berlin on 18 December.
const NOW = new Date("2026-12-18T13:00:00Z");
const TODAY = "2026-12-18";
const YESTERDAY = "2026-12-17";
const TOMORROW = "2026-12-19";

function match(id: number, date: string, overrides: object = {}) {
  const base = sampleFootballMatch();
  return {
    ...base,
    id,
    date,
    kickoffAtUtc: `${date}T14:30:00Z`,
    status: "SCHEDULED",
    elapsed: null,
    score: { ...base.score, home: null, away: null, halftime: null },
    homeTeam: { ...base.homeTeam, name: `Heim ${id}`, winner: null },
    awayTeam: { ...base.awayTeam, name: `Gast ${id}`, winner: null },
    ...overrides,
  };
}

function meta(remaining: number | null = 80, stale = false) {
  return { cached: true, stale, fetchedAt: "2026-12-18T12:05:00Z", source: "CACHE", nextRefreshAt: null, warning: null, quota: { limit: 100, remaining, used: remaining === null ? null : 100 - remaining } };
}

const day = (date: string, matches: object[], remaining: number | null = 80) => ({ data: { date, matches, meta: meta(remaining) } });

let answers: Record<string, FakeReply | FakeReply[]>;
let requests: RecordedRequest[];

function answerFor(request: RecordedRequest): FakeReply {
  const url = new URL(request.url);
  const key = request.method === "GET" ? `GET ${url.searchParams.get("date")}` : `POST ${(request.body as { date: string }).date}`;
  const answer = answers[key];
  if (Array.isArray(answer)) return answer.length > 1 ? answer.shift()! : answer[0];
  return answer ?? { body: day(key.slice(-10), []) };
}

beforeEach(() => {
  vi.useFakeTimers({ now: NOW });
  answers = {};
  const core = recordingFetch(answerFor);
  requests = core.requests;
  vi.stubGlobal("fetch", core.fetchImpl);
});
afterEach(() => {
  cleanup();
  vi.unstubAllGlobals();
  vi.useRealTimers();
});

const settle = (ms = 0) => act(async () => void (await vi.advanceTimersByTimeAsync(ms)));
const gets = (date: string) => requests.filter((r) => r.method === "GET" && r.url.endsWith(`date=${date}`)).length;
const posts = () => requests.filter((r) => r.method === "POST").map((r) => r.body);

function football(settings: object = {}, renderData?: object | null, extra: object = {}) {
  const seed = renderData === undefined ? { date: TODAY, matches: [match(1, TODAY)], availableLeagues: DEFAULT_FOOTBALL_LEAGUES.map((l) => ({ ...l })), meta: meta(), generatedAt: NOW.toISOString() } : renderData;
  return widgetOf("football.matches", settings, seed, extra);
}

describe("football days", () => {
  it("starts today from the dashboard's matches of the same date and fetches the other days", async () => {
    renderWithProviders(<FootballWidget widget={football()} />);
    expect(screen.getByTestId("football-match-1")).toBeTruthy();
    await settle();
    expect([gets(YESTERDAY), gets(TODAY), gets(TOMORROW)]).toEqual([1, 0, 1]);
  });

  it("never shows the dashboard's matches of another date as today's", async () => {
    answers[`GET ${TODAY}`] = { body: day(TODAY, [match(2, TODAY)]) };
    const yesterdays = { date: YESTERDAY, matches: [match(9, YESTERDAY)], availableLeagues: [], meta: meta(), generatedAt: NOW.toISOString() };
    renderWithProviders(<FootballWidget widget={football({}, yesterdays)} />);
    expect(screen.queryByTestId("football-match-9")).toBeNull();
    expect(screen.getByText("Spiele werden geladen.")).toBeTruthy();
    await settle();
    expect(gets(TODAY)).toBe(1);
    expect(screen.getByTestId("football-match-2")).toBeTruthy();
  });

  it("polls a day every minute while a match runs and stops after the first answer without one", async () => {
    answers[`GET ${TODAY}`] = [
      { body: day(TODAY, [match(3, TODAY, { status: "LIVE", elapsed: 12 })]) },
      { body: day(TODAY, [match(3, TODAY, { status: "LIVE", elapsed: 13 })]) },
      { body: day(TODAY, [match(3, TODAY, { status: "FINISHED", elapsed: 90 })]) },
    ];
    renderWithProviders(<FootballWidget widget={football({}, null)} />);
    await settle();
    expect(screen.getByTestId("football-match-3").textContent).toContain("LIVE · 12'");
    await settle(59_999);
    expect(gets(TODAY)).toBe(1);
    await settle(1);
    expect(gets(TODAY)).toBe(2);
    await settle(60_000);
    expect(gets(TODAY)).toBe(3);
    await settle(10);
    expect(screen.getByTestId("football-match-3").textContent).toContain("ENDE");
    await settle(180_000);
    expect(gets(TODAY)).toBe(3);
  });

  it("switches days with the date buttons", async () => {
    answers[`GET ${TOMORROW}`] = { body: day(TOMORROW, [match(4, TOMORROW)]) };
    renderWithProviders(<FootballWidget widget={football()} />);
    await settle();
    fireEvent.click(screen.getByTestId("football-day-tomorrow"));
    expect(screen.getByTestId("football-match-4")).toBeTruthy();
    expect(screen.getByTestId("football-day-tomorrow").getAttribute("aria-pressed")).toBe("true");
  });

  it.each([
    ["FOOTBALL_PLAN_LIMIT", "Für dieses Datum im API-Plan nicht verfügbar.", "text-amber-700"],
    ["FOOTBALL_API_ERROR", "Spiele konnten nicht geladen werden. Bitte später erneut versuchen.", "text-red-700"],
  ])("says when a day failed with %s", async (code, text, colour) => {
    answers[`GET ${YESTERDAY}`] = { status: 403, body: { error: { code, message: "no", details: null } } };
    renderWithProviders(<FootballWidget widget={football()} />);
    await settle();
    fireEvent.click(screen.getByTestId("football-day-yesterday"));
    expect(screen.getByText(text).className).toContain(colour);
  });

  it("shows day sections from tomorrow back to yesterday, latest kick-off first", async () => {
    answers[`GET ${YESTERDAY}`] = { body: day(YESTERDAY, [match(5, YESTERDAY)]) };
    answers[`GET ${TOMORROW}`] = { body: day(TOMORROW, [match(6, TOMORROW), match(7, TOMORROW, { kickoffAtUtc: `${TOMORROW}T19:45:00Z` })]) };
    const { container } = renderWithProviders(<FootballWidget widget={football({ showDateToggle: false })} />);
    await settle();
    expect([...container.querySelectorAll("section")].map((section) => section.dataset.testid)).toEqual([
      "football-section-tomorrow",
      "football-section-today",
      "football-section-yesterday",
    ]);
    const tomorrow = within(screen.getByTestId("football-section-tomorrow"));
    expect(tomorrow.getAllByRole("listitem").map((item) => item.dataset.testid)).toEqual(["football-match-7", "football-match-6"]);
    expect(tomorrow.getByText("Morgen")).toBeTruthy();
  });

  it("with no day chosen shows that nothing is left", async () => {
    renderWithProviders(<FootballWidget widget={football({ showDateToggle: false, visibleDates: [] })} />);
    await settle();
    expect(screen.getByText("Keine Spiele in den ausgewählten Tagen.")).toBeTruthy();
  });
});

describe("football refresh", () => {
  it.each([
    [20, true],
    [21, false],
    [null, false],
  ])("with %o requests left asks first: %s", async (remaining, asks) => {
    answers[`POST ${TODAY}`] = { body: day(TODAY, [match(8, TODAY)], remaining === null ? null : remaining - 1) };
    renderWithProviders(<FootballWidget widget={football({}, { date: TODAY, matches: [], availableLeagues: [], meta: meta(remaining), generatedAt: NOW.toISOString() })} />);
    fireEvent.click(screen.getByTitle("Aktualisieren"));
    await settle();
    if (asks) {
      const dialog = screen.getByTestId("football-refresh-dialog");
      expect(within(dialog).getByText("Aktualisieren?")).toBeTruthy();
      expect(within(dialog).getByText(`Es sind nur noch ${remaining} API-Anfragen übrig. Trotzdem aktualisieren?`)).toBeTruthy();
      expect(posts()).toEqual([]);
      fireEvent.click(within(dialog).getByText("Aktualisieren"));
      await settle();
    }
    expect(screen.queryByTestId("football-refresh-dialog")).toBeNull();
    expect(posts()).toEqual([{ date: TODAY }]);
    // The answer replaces the day's cached matches.
    expect(screen.getByTestId("football-match-8")).toBeTruthy();
  });

  it("cancelling asks nothing of the core", async () => {
    renderWithProviders(<FootballWidget widget={football({}, { date: TODAY, matches: [], availableLeagues: [], meta: meta(3), generatedAt: NOW.toISOString() })} />);
    fireEvent.click(screen.getByTitle("Aktualisieren"));
    fireEvent.click(screen.getByText("Abbrechen"));
    await settle();
    expect(posts()).toEqual([]);
  });

  it("refreshes the chosen day and says why a refresh failed", async () => {
    answers[`POST ${YESTERDAY}`] = { status: 429, body: { error: { code: "FOOTBALL_QUOTA_EXHAUSTED", message: "used up", details: null } } };
    renderWithProviders(<FootballWidget widget={football()} />);
    await settle();
    fireEvent.click(screen.getByTestId("football-day-yesterday"));
    fireEvent.click(screen.getByTitle("Aktualisieren"));
    await settle();
    expect(posts()).toEqual([{ date: YESTERDAY }]);
    expect(screen.getByTestId("football-refresh-error").textContent).toBe("API-Kontingent für heute ist aufgebraucht.");
  });
});

describe("football display", () => {
  it("offers the competition filter only for more than one allowed competition", async () => {
    answers[`GET ${TODAY}`] = { body: day(TODAY, []) };
    const matches = [match(10, TODAY), match(11, TODAY, { league: { ...sampleFootballMatch().league, id: 2, name: "UEFA Champions League", round: null } })];
    const seed = { date: TODAY, matches, availableLeagues: [], meta: meta(), generatedAt: NOW.toISOString() };
    renderWithProviders(<FootballWidget widget={football({ leagueIds: [78, 2] }, seed)} />);
    expect(screen.getAllByRole("button", { pressed: false }).map((b) => b.textContent)).toContain("Champions League");
    fireEvent.click(screen.getByTestId("football-league-2"));
    expect(screen.queryByTestId("football-match-10")).toBeNull();
    expect(screen.getByTestId("football-match-11").textContent).toContain("UEFA Champions League");
    cleanup();
    renderWithProviders(<FootballWidget widget={football({ leagueIds: [78] }, seed)} />);
    expect(screen.queryByTestId("football-league-all")).toBeNull();
    expect(screen.queryByTestId("football-match-11")).toBeNull();
  });

  it("draws a match card: competition, status, score, winner, venue, date and time in Berlin", () => {
    const finished = match(12, TODAY, {
      status: "FINISHED",
      venue: "  Stadion  ",
      score: { ...sampleFootballMatch().score, home: 2, away: 1 },
      homeTeam: { id: 1, name: "Köln", logoUrl: null, winner: true },
    });
    const seed = { date: TODAY, matches: [finished, match(13, TODAY)], availableLeagues: [], meta: meta(80, true), generatedAt: NOW.toISOString() };
    renderWithProviders(<FootballWidget widget={football({}, seed)} />);
    const card = within(screen.getByTestId("football-match-12"));
    expect(card.getByText("Bundesliga · Spieltag 24")).toBeTruthy();
    expect(card.getByTestId("football-match-status").textContent).toBe("ENDE");
    expect(card.getByText("2 : 1")).toBeTruthy();
    expect(card.getByText("Köln").className).toContain("font-bold");
    expect(card.getByText("Stadion · 18.12.2026 · 15:30")).toBeTruthy();
    const scheduled = within(screen.getByTestId("football-match-13"));
    expect(scheduled.getByTestId("football-match-status").textContent).toBe("15:30");
    expect(scheduled.getByText("–")).toBeTruthy();
    expect(scheduled.getByText("Ort unbekannt · 18.12.2026 · 15:30")).toBeTruthy();
    expect(screen.getByTestId("football-quota").textContent).toBe("API 20/100 · Cache 13:05");
    expect(screen.getByText("Daten möglicherweise veraltet")).toBeTruthy();
  });

  it("shows the club's initials when its logo does not load, and no logos when they are off", () => {
    renderWithProviders(<FootballWidget widget={football()} />);
    const logos = screen.getAllByTestId("football-team-logo") as HTMLImageElement[];
    expect(logos[0].getAttribute("src")).toBe("http://127.0.0.1:4317/api/v1/football/logos/team/1");
    expect(logos[0].getAttribute("loading")).toBe("lazy");
    fireEvent.error(logos[0]);
    expect(screen.getByTestId("football-team-initials").textContent).toBe("H");
    cleanup();
    renderWithProviders(<FootballWidget widget={football({ showLogos: false, showQuota: false })} />);
    expect(screen.queryByTestId("football-team-logo")).toBeNull();
    expect(screen.queryByTestId("football-quota")).toBeNull();
  });

  it("says when the server has no key for the football service", () => {
    renderWithProviders(<FootballWidget widget={football({}, null, { status: "CONFIG_REQUIRED" })} />);
    expect(screen.getByText("API-Football ist auf dem Server nicht konfiguriert (TOVENA_API_FOOTBALL_KEY fehlt).")).toBeTruthy();
  });
});
