// @vitest-environment jsdom
// The highlighted weekday of a person's timetable page moves on by itself
// while the page stays open: at the end of the day's last lesson and at midnight.
import { act } from "@testing-library/react";
import { Route, Routes } from "react-router";
import { afterEach, describe, expect, it, vi } from "vitest";
import { samplePersonalDashboard, sampleTimetable, sampleTimetableEntry, sampleTimetableVersion } from "../../contract/testing/samples";
import { installFakeCore, renderInShell, resetShell } from "../../testing/shell";
import { PersonTimetablePage } from "./PersonTimetablePage";

afterEach(() => {
  resetShell();
  vi.useRealTimers();
});

const lesson = (id: string, weekday: string, endTime: string) => ({
  ...sampleTimetableEntry(),
  id,
  weekday,
  entryType: "LESSON",
  startTime: "08:00",
  endTime,
  position: 0,
});
const ENTRIES = [lesson("mi", "WEDNESDAY", "12:30"), lesson("do", "THURSDAY", "13:15"), lesson("fr", "FRIDAY", "11:45")];

function renderPage() {
  const core = installFakeCore(({ method, url }) => {
    const { pathname, searchParams } = new URL(url);
    if (method === "GET" && pathname.endsWith("/users/user-lena/timetable")) {
      return {
        body: {
          data: { date: searchParams.get("date"), timetable: sampleTimetable(), version: sampleTimetableVersion(), entries: ENTRIES, active: true, inactiveReason: null },
        },
      };
    }
    if (method === "GET" && pathname.endsWith("/dashboard/users/user-lena")) {
      return { body: { data: { ...samplePersonalDashboard(), user: { ...samplePersonalDashboard().user, id: "user-lena", permissions: [] } } } };
    }
    return undefined;
  });
  renderInShell(
    <Routes>
      <Route path="/profile/:personId/timetable" element={<PersonTimetablePage />} />
    </Routes>,
    "/profile/user-lena/timetable",
  );
  return core;
}

const highlighted = () => document.querySelector('[aria-current="date"]')?.getAttribute("data-testid");
const advance = (ms: number) => act(async () => void (await vi.advanceTimersByTimeAsync(ms)));

describe("the highlighted weekday of a person's timetable", () => {
  // Local times in Berlin; 16 December 2026 is a Wednesday, 25 October 2026 a Sunday of 25 hours (the clocks go back).
  it.each([
    ["at the end of Wednesday's last lesson", new Date(2026, 11, 16, 12, 29), "WEDNESDAY", 121_000, "THURSDAY", "2026-12-16"],
    ["at midnight after a day without lessons", new Date(2026, 11, 15, 23, 59), "TUESDAY", 61_000, "WEDNESDAY", "2026-12-16"],
    ["from Friday after its last lesson to Monday", new Date(2026, 11, 18, 11, 45), "FRIDAY", 60_000, "MONDAY", "2026-12-18"],
    ["into the next day after a day of 25 hours", new Date(2026, 9, 25, 0, 30), "MONDAY", 24.5 * 3_600_000 + 1000, "MONDAY", "2026-10-26"],
  ])("moves %s", async (_, start, before, wait, after, day) => {
    vi.useFakeTimers({ now: start });
    const core = renderPage();
    await advance(0);
    expect(highlighted()).toBe(`timetable-header-${before}`);
    await advance(wait);
    expect(highlighted()).toBe(`timetable-header-${after}`);
    const dates = core.requests.filter((request) => request.url.includes("/timetable")).map((request) => new URL(request.url).searchParams.get("date"));
    expect(dates.at(-1)).toBe(day);
  });
});
