import { describe, expect, it } from "vitest";
import {
  addDaysToDateKey,
  localDateKey,
  msUntilNextZoneMidnight,
  zoneDateKey,
  zonedDateTimeToInstant,
  zoneOffsetMs,
} from "./dateKeys";

const BERLIN = "Europe/Berlin";

describe("date keys", () => {
  it.each([
    [new Date(2026, 2, 29, 0, 30), "2026-03-29"],
    [new Date(2026, 11, 31, 23, 59), "2026-12-31"],
    [new Date(999, 0, 5), "0999-01-05"],
  ])("localDateKey(%s) = %s", (date, key) => {
    expect(localDateKey(date)).toBe(key);
  });

  it.each([
    ["2026-03-28T23:30:00Z", BERLIN, "2026-03-29"],
    ["2026-03-28T22:59:59Z", BERLIN, "2026-03-28"],
    ["2026-03-28T23:30:00Z", "UTC", "2026-03-28"],
    ["2026-03-28T23:30:00Z", "America/New_York", "2026-03-28"],
  ])("zoneDateKey(%s, %s) = %s", (instant, zone, key) => {
    expect(zoneDateKey(new Date(instant), zone)).toBe(key);
  });

  it.each([
    ["2026-03-28", 1, "2026-03-29"],
    ["2026-03-29", 1, "2026-03-30"],
    ["2026-03-01", -1, "2026-02-28"],
    ["2028-02-28", 1, "2028-02-29"],
    ["2026-12-31", 1, "2027-01-01"],
    ["2026-10-25", -30, "2026-09-25"],
  ])("addDaysToDateKey(%s, %i) = %s", (key, days, expected) => {
    expect(addDaysToDateKey(key, days)).toBe(expected);
  });
});

describe("zoned wall clock", () => {
  it.each([
    ["2026-01-15T12:00:00.000Z", 3_600_000],
    ["2026-07-15T12:00:00.000Z", 7_200_000],
    ["2026-03-29T00:59:59.000Z", 3_600_000],
    ["2026-03-29T01:00:00.000Z", 7_200_000],
  ])("zoneOffsetMs(%s) in Berlin = %i", (instant, offset) => {
    expect(zoneOffsetMs(new Date(instant), BERLIN)).toBe(offset);
  });

  it.each([
    ["2026-01-15", "10:00:00", "2026-01-15T09:00:00.000Z"],
    ["2026-07-15", "10:00:00", "2026-07-15T08:00:00.000Z"],
    // The day the clocks go forward: 10:00 is summer time already.
    ["2026-03-29", "10:00:00", "2026-03-29T08:00:00.000Z"],
    ["2026-03-29", "00:00:00", "2026-03-28T23:00:00.000Z"],
    ["2026-10-25", "00:00:00", "2026-10-24T22:00:00.000Z"],
    ["2026-10-25", "12:00:00", "2026-10-25T11:00:00.000Z"],
  ])("zonedDateTimeToInstant(%s, %s, Berlin) = %s", (key, time, instant) => {
    expect(zonedDateTimeToInstant(key, time, BERLIN).toISOString()).toBe(instant);
  });

  it.each([["2026-00-10", "10:00:00"], ["", "10:00:00"], ["2026-01-10", "10:00"], ["2026-01-00", "10:00:00"]])(
    "refuses %j %j",
    (key, time) => {
      expect(() => zonedDateTimeToInstant(key, time, BERLIN)).toThrow("INVALID_LOCAL_DATE_TIME");
    },
  );

  it.each([
    ["2026-01-15T22:59:59.500Z", 1500],
    // 23:00 Berlin on the evening before the clocks go forward: one hour and a second.
    ["2026-03-28T22:00:00.000Z", 3_601_000],
    // 23:00 Berlin on 25 October (winter time again): midnight is one hour away.
    ["2026-10-25T22:00:00.000Z", 3_601_000],
    // 00:00 on the day the clocks go back: that day has 25 hours.
    ["2026-10-24T22:00:00.000Z", 25 * 3_600_000 + 1000],
  ])("msUntilNextZoneMidnight(%s) = %i", (now, ms) => {
    expect(msUntilNextZoneMidnight(new Date(now), BERLIN)).toBe(ms);
  });
});
