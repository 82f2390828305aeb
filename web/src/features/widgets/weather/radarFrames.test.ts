import { describe, expect, it } from "vitest";
import { forecastBars, formatFrameTime, formatLastFrameTime, initialFrameIndex, nextFrameIndex, tickMarks } from "./radarFrames";

const everyMinutes = (count: number, minutes: number, start = Date.parse("2026-12-18T10:00:00Z")) =>
  Array.from({ length: count }, (_, i) => new Date(start + i * minutes * 60_000).toISOString());

describe("radar frames", () => {
  it.each([
    [["a", "b", "c"], "b", 1],
    [["a", "b", "c"], "x", 2],
    [["a", "b", "c"], null, 2],
    [[], "a", 0],
  ])("starts %j with default %j at %i", (times, defaultTime, index) => {
    expect(initialFrameIndex(times, defaultTime)).toBe(index);
  });

  it("wraps from the last frame to the first", () => {
    expect([nextFrameIndex(0, 3), nextFrameIndex(2, 3), nextFrameIndex(0, 0)]).toEqual([1, 0, 0]);
  });

  it.each<[string, string[], Array<[number, string]>]>([
    ["one frame", everyMinutes(1, 5), []],
    // 25 frames over 2 h: +2h falls on the last frame, the later marks do too.
    ["every 5 minutes over 2 hours", everyMinutes(25, 5), [[0, "jetzt"], [24, "+2h"]]],
    ["hourly over 12 hours", everyMinutes(13, 60), [[0, "jetzt"], [2, "+2h"], [4, "+4h"], [6, "+6h"], [8, "+8h"], [10, "+10h"], [12, "+12h"]]],
    // 3 h apart: +2h is nearer to the second frame (1 h off) than to the first (2 h off).
    ["two frames 3 hours apart", everyMinutes(2, 180), [[0, "jetzt"], [1, "+2h"]]],
    // +2h lies exactly between frames 1 (1 h) and 2 (3 h): the first of the equally near wins.
    ["equally near frames", [...everyMinutes(1, 0), ...everyMinutes(2, 120, Date.parse("2026-12-18T11:00:00Z"))], [[0, "jetzt"], [1, "+2h"], [2, "+4h"]]],
    ["no dates", ["gestern", "heute"], []],
  ])("marks %s", (_name, times, marks) => {
    expect(tickMarks(times).map((mark) => [mark.index, mark.label])).toEqual(marks);
  });

  // The device runs on Berlin time here; the captions follow the zone given.
  it.each([
    ["Berlin in winter, UTC+1", "Europe/Berlin", "2026-12-18T13:05:00Z", "Fr., 14:05", "18.12., 14:05"],
    ["Berlin on the night the clocks go back", "Europe/Berlin", "2027-10-31T01:30:00Z", "So., 02:30", "31.10., 02:30"],
    ["New York, while the device is in Berlin", "America/New_York", "2026-12-18T03:45:00Z", "Do., 22:45", "17.12., 22:45"],
  ])("writes the frame times on the family's clock: %s", (_, zone, time, caption, last) => {
    expect(formatFrameTime(time, zone)).toBe(caption);
    expect(formatLastFrameTime(time, zone)).toBe(last);
  });

  it("writes a frame time that is no date as it came", () => {
    expect(formatFrameTime("bald", "Europe/Berlin")).toBe("bald");
  });
});

describe("forecast bars", () => {
  const entry = (time: string, rain: number | null, precipitation: number | null, probability: number | null) => ({
    time,
    rain,
    precipitation,
    precipitationProbability: probability,
  });

  it("scales against the largest value but at least 1 mm, with a 6 px floor", () => {
    const bars = forecastBars([entry("2026-12-18T14:00", 0.4, null, 40.4), entry("2026-12-18T14:15", null, 0.2, null), entry("2026-12-18T14:30", null, null, 5)]);
    expect(bars.map((bar) => bar.heightPx)).toEqual([26, 13, 6]);
    expect(bars.map((bar) => bar.probability)).toEqual(["40%", "", "5%"]);
    expect(bars.map((bar) => bar.title)).toEqual(["14:00: 0,4 mm", "14:15: 0,2 mm", "14:30: 0 mm"]);
  });

  it("scales against a downpour", () => {
    expect(forecastBars([entry("t", 4, null, null), entry("t", 2, null, null)]).map((bar) => bar.heightPx)).toEqual([64, 32]);
  });

  it("labels every ceil(n/4)-th entry and the last", () => {
    const bars = forecastBars(Array.from({ length: 10 }, (_, i) => entry(`2026-12-18T1${i}:00`, 0, 0, 0)));
    expect(bars.flatMap((bar, i) => (bar.labelled ? [i] : []))).toEqual([0, 3, 6, 9]);
    const six = forecastBars(Array.from({ length: 6 }, () => entry("t", 0, 0, 0)));
    expect(six.flatMap((bar, i) => (bar.labelled ? [i] : []))).toEqual([0, 2, 4, 5]);
  });
});
