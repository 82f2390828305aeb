import { describe, expect, it } from "vitest";
import type { CalendarViewMode } from "../../contract";
import { localDateKey } from "../../lib/dateKeys";
import {
  allDayFallsOn,
  eventFallsOnDay,
  monthCellEvents,
  rangeTitle,
  segmentRows,
  shownDays,
  sortForMonthCell,
  stepAnchor,
  timeGridSegments,
  type ViewEvent,
} from "./calendarModel";

let nextId = 0;
function timed(start: string, end: string, id = `e${++nextId}`): ViewEvent {
  return { id, title: id, startAt: new Date(start).toISOString(), endAt: new Date(end).toISOString(), allDay: false, calendar: { color: null } };
}
function allDay(start: string, end: string, id = `a${++nextId}`): ViewEvent {
  return { id, title: id, startAt: `${start}T00:00:00.000Z`, endAt: `${end}T00:00:00.000Z`, allDay: true, calendar: { color: null } };
}
const day = (key: string) => new Date(`${key}T00:00:00`);

describe("shown days", () => {
  it.each<[CalendarViewMode, string, string, string, number]>([
    ["DAY", "2026-03-29T15:00:00", "2026-03-29", "2026-03-29", 1],
    // The week of the spring change: Monday to Sunday, every day at local midnight.
    ["WEEK", "2026-03-29T10:00:00", "2026-03-23", "2026-03-29", 7],
    ["WEEK", "2026-03-23T00:00:00", "2026-03-23", "2026-03-29", 7],
    ["WEEK", "2026-10-28T12:00:00", "2026-10-26", "2026-11-01", 7],
    ["MONTH", "2026-02-14T12:00:00", "2026-01-26", "2026-03-08", 42],
    ["MONTH", "2026-06-30T12:00:00", "2026-06-01", "2026-07-12", 42],
  ])("%s around %s: %s to %s", (mode, anchor, first, last, count) => {
    const days = shownDays(mode, new Date(anchor));
    expect(days).toHaveLength(count);
    expect(localDateKey(days[0])).toBe(first);
    expect(localDateKey(days[days.length - 1])).toBe(last);
    for (const shown of days) expect([shown.getHours(), shown.getMinutes()]).toEqual([0, 0]);
  });

  it("the year view shows no days", () => {
    expect(shownDays("YEAR", new Date())).toEqual([]);
  });
});

describe("navigation", () => {
  it.each<[CalendarViewMode, string, 1 | -1, string]>([
    ["DAY", "2026-03-28", 1, "2026-03-29"],
    ["WEEK", "2026-03-25", 1, "2026-04-01"],
    ["WEEK", "2026-01-02", -1, "2025-12-26"],
    ["MONTH", "2026-01-31", 1, "2026-02-28"],
    ["MONTH", "2028-01-31", 1, "2028-02-29"],
    ["MONTH", "2026-03-31", -1, "2026-02-28"],
    ["YEAR", "2028-02-29", 1, "2029-02-28"],
    ["YEAR", "2026-05-10", -1, "2025-05-10"],
  ])("%s from %s by %i lands on %s", (mode, from, direction, to) => {
    expect(localDateKey(stepAnchor(mode, new Date(`${from}T09:00:00`), direction))).toBe(to);
  });

  it.each<[CalendarViewMode, string, string]>([
    ["YEAR", "2026-03-29T10:00:00", "2026"],
    ["MONTH", "2026-02-10T10:00:00", "Februar 2026"],
    ["WEEK", "2026-03-29T10:00:00", "Sonntag, 29. März"],
    ["DAY", "2026-03-02T10:00:00", "Montag, 02. März"],
  ])("%s title of %s is %s", (mode, anchor, title) => {
    expect(rangeTitle(mode, new Date(anchor))).toBe(title);
  });
});

describe("which events fall on a day", () => {
  it.each([
    ["2026-05-01", true],
    ["2026-05-02", true],
    ["2026-05-03", false],
    ["2026-04-30", false],
  ])("an all-day event from 1 to 3 May (exclusive) on %s: %s", (key, expected) => {
    expect(allDayFallsOn(allDay("2026-05-01", "2026-05-03"), key)).toBe(expected);
  });

  it("an all-day event whose end is not after its start falls on no day", () => {
    expect(allDayFallsOn(allDay("2026-05-01", "2026-05-01"), "2026-05-01")).toBe(false);
  });

  it("a timed event from 23:00 to 01:00 falls on both days", () => {
    const event = timed("2026-05-01T23:00:00", "2026-05-02T01:00:00");
    expect(eventFallsOnDay(event, day("2026-05-01"))).toBe(true);
    expect(eventFallsOnDay(event, day("2026-05-02"))).toBe(true);
    expect(eventFallsOnDay(event, day("2026-05-03"))).toBe(false);
  });

  it("month cells put all-day events first, then by start, keep input order on ties, and show at most four", () => {
    const a = timed("2026-05-01T10:00:00", "2026-05-01T11:00:00", "a");
    const b = allDay("2026-05-01", "2026-05-02", "b");
    const c = timed("2026-05-01T08:00:00", "2026-05-01T09:00:00", "c");
    const d = timed("2026-05-01T08:00:00", "2026-05-01T08:30:00", "d");
    expect(sortForMonthCell([a, b, c, d]).map((e) => e.id)).toEqual(["b", "c", "d", "a"]);
    const six = Array.from({ length: 6 }, (_, i) => timed(`2026-05-01T1${i}:00:00`, `2026-05-01T1${i}:30:00`, `s${i}`));
    expect(monthCellEvents(six, day("2026-05-01")).map((e) => e.id)).toEqual(["s0", "s1", "s2", "s3"]);
  });

  it("zero-length and night events are shown in the month cell", () => {
    const zero = timed("2026-05-01T10:00:00", "2026-05-01T10:00:00", "zero");
    const night = timed("2026-05-01T22:00:00", "2026-05-01T23:00:00", "night");
    expect(monthCellEvents([zero, night], day("2026-05-01")).map((e) => e.id)).toEqual(["zero", "night"]);
  });
});

describe("time grid rows", () => {
  it.each([
    ["05:00 to 06:30", "2026-05-01T05:00:00", "2026-05-01T06:30:00", { hour: 6, rowStart: 3, rowSpan: 6 }],
    ["20:30 to 23:00", "2026-05-01T20:30:00", "2026-05-01T23:00:00", { hour: 20, rowStart: 177, rowSpan: 6 }],
    ["09:02 to 09:03", "2026-05-01T09:02:00", "2026-05-01T09:03:00", { hour: 9, rowStart: 39, rowSpan: 1 }],
    ["10:00 to 11:00", "2026-05-01T10:00:00", "2026-05-01T11:00:00", { hour: 10, rowStart: 51, rowSpan: 12 }],
    ["22:00 to 23:00", "2026-05-01T22:00:00", "2026-05-01T23:00:00", null],
    ["10:00 to 10:00", "2026-05-01T10:00:00", "2026-05-01T10:00:00", null],
    ["23:00 to 01:00 next day", "2026-05-01T23:00:00", "2026-05-02T01:00:00", null],
    ["a day earlier", "2026-04-30T10:00:00", "2026-04-30T11:00:00", null],
  ])("%s", (_, start, end, rows) => {
    expect(segmentRows(timed(start, end), day("2026-05-01"))).toEqual(rows);
  });

  it.each([
    ["spring", "2026-03-29"],
    ["autumn", "2026-10-25"],
  ])("on the %s change a Sunday 10:00 event lies on the 10:00 row", (_, key) => {
    const rows = segmentRows(timed(`${key}T10:00:00`, `${key}T11:00:00`), day(key));
    expect(rows).toEqual({ hour: 10, rowStart: 3 + 4 * 12, rowSpan: 12 });
  });

  it("a multi-day event yields one segment per day, clipped to each day's window", () => {
    const segments = timeGridSegments([timed("2026-05-01T18:00:00", "2026-05-02T08:00:00")], [day("2026-05-01"), day("2026-05-02")]);
    expect(segments.map(({ dayIndex, rowStart, rowSpan }) => ({ dayIndex, rowStart, rowSpan }))).toEqual([
      { dayIndex: 0, rowStart: 3 + 12 * 12, rowSpan: 36 },
      { dayIndex: 1, rowStart: 3, rowSpan: 24 },
    ]);
  });
});

describe("lanes", () => {
  const lanesOf = (events: ViewEvent[]) =>
    Object.fromEntries(
      timeGridSegments(events, [day("2026-05-01")]).map((s) => [s.event.id, [s.laneIndex, s.laneCount]]),
    );

  it.each([
    [
      "09–10, 09:30–10:30, 10–11 take lanes 0, 1, 0, all of two",
      [["09:00", "10:00"], ["09:30", "10:30"], ["10:00", "11:00"]],
      [[0, 2], [1, 2], [0, 2]],
    ],
    ["back to back share one lane", [["09:00", "10:00"], ["10:00", "11:00"]], [[0, 1], [0, 1]]],
    ["three at once take three lanes", [["09:00", "10:00"], ["09:00", "10:00"], ["09:15", "09:45"]], [[0, 3], [1, 3], [2, 3]]],
    [
      "a later event apart from a busy hour keeps one lane",
      [["09:00", "10:00"], ["09:00", "10:00"], ["12:00", "13:00"]],
      [[0, 2], [1, 2], [0, 1]],
    ],
  ])("%s", (_, spans, expected) => {
    const events = spans.map(([from, to], i) => timed(`2026-05-01T${from}:00`, `2026-05-01T${to}:00`, `l${i}`));
    expect(lanesOf(events)).toEqual(Object.fromEntries(expected.map((lanes, i) => [`l${i}`, lanes])));
  });

  it("lanes are counted per day", () => {
    const events = [timed("2026-05-01T09:00:00", "2026-05-01T10:00:00", "x"), timed("2026-05-02T09:00:00", "2026-05-02T10:00:00", "y")];
    const segments = timeGridSegments(events, [day("2026-05-01"), day("2026-05-02")]);
    expect(segments.map((s) => [s.event.id, s.dayIndex, s.laneIndex, s.laneCount])).toEqual([
      ["x", 0, 0, 1],
      ["y", 1, 0, 1],
    ]);
  });
});
