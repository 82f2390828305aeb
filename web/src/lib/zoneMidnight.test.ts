import { describe, expect, it } from "vitest";
import { msUntilNextZoneMidnight } from "./zoneMidnight";

describe("next zone midnight", () => {
  it.each([
    ["an ordinary evening in Berlin", "2026-06-10T21:30:00Z", "Europe/Berlin", "2026-06-10T22:00:01Z"],
    ["the day clocks go forward", "2026-03-29T12:00:00Z", "Europe/Berlin", "2026-03-29T22:00:01Z"],
    ["the day clocks go back", "2026-10-25T12:00:00Z", "Europe/Berlin", "2026-10-25T23:00:01Z"],
    ["New York", "2026-01-05T12:00:00Z", "America/New_York", "2026-01-06T05:00:01Z"],
    ["an unknown zone falls back to Berlin", "2026-06-10T21:30:00Z", "Mars/Olympus", "2026-06-10T22:00:01Z"],
  ])("%s", (_, now, zone, expected) => {
    const at = Date.parse(now);
    expect(new Date(at + msUntilNextZoneMidnight(zone, at)).toISOString()).toBe(new Date(expected).toISOString());
  });

  it("is at least one second", () => {
    const justBefore = Date.parse("2026-06-10T21:59:59.900Z");
    expect(msUntilNextZoneMidnight("Europe/Berlin", justBefore)).toBe(1100);
  });
});
