import { describe, expect, it } from "vitest";
import { conditionIconKind, formatDayLabel, formatPlain, formatRain, formatVisibility, slotTime } from "./weatherFormat";

describe("weather number formats", () => {
  it.each([
    [formatPlain, 12.5, "13"],
    [formatPlain, -0.4, "0"],
    [formatPlain, null, "-"],
    [formatPlain, Number.NaN, "-"],
    [formatPlain, Number.POSITIVE_INFINITY, "-"],
    [formatRain, 0.25, "0,3"],
    [formatRain, 0.04, "0"],
    [formatRain, 0.95, "1"],
    [formatRain, 0, "0"],
    [formatRain, 1, "1"],
    [formatRain, 2.6, "3"],
    [formatRain, null, "-"],
    [formatVisibility, 950, "950 m"],
    [formatVisibility, 999.6, "1000 m"],
    [formatVisibility, 1000, "1 km"],
    [formatVisibility, 12345, "12.3 km"],
    [formatVisibility, undefined, "-"],
  ])("%o(%o) → %s", (format, value, expected) => {
    expect(format(value)).toBe(expected);
  });

  it("labels a day by its date whatever the device's zone", () => {
    expect(formatDayLabel("2026-03-29")).toBe("So., 29.03.");
    expect(formatDayLabel("2026-10-25")).toBe("So., 25.10.");
    expect(formatDayLabel("kein Datum")).toBe("kein Datum");
  });

  it("takes a slot's clock time from its text", () => {
    expect(slotTime("2026-12-18T09:15")).toBe("09:15");
  });
});

describe("condition icon", () => {
  it.each([
    ["thunderstorm-with-hail", "cloud-lightning"],
    ["snow-showers", "cloud-snow"],
    ["rain-showers", "cloud-rain"],
    ["light-drizzle", "cloud-rain"],
    ["showers", "cloud-rain"],
    ["freezing-fog", "cloud-fog"],
    ["clear", "sun"],
    ["mostly-clear", "cloud"],
    ["mainly-clear", "cloud-sun"],
    ["partly-cloudy", "cloud-sun"],
    ["overcast", "cloud"],
    ["", "cloud"],
  ])("%s → %s", (key, icon) => {
    expect(conditionIconKind(key)).toBe(icon);
  });
});
