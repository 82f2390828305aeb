import { describe, expect, it } from "vitest";
import { formatDateText, formatDateTimeText, parseDateText, parseDateTimeText, parseTimeText, readDateTimeText } from "./dateTimeText";

describe("typed dates and times", () => {
  it.each([
    ["18.12.2026", "2026-12-18"],
    [" 1.2.2027 ", "2027-02-01"],
    ["18.12.26", "2026-12-18"],
    ["18122026", "2026-12-18"],
    ["2026-12-18", "2026-12-18"],
    ["29.02.2028", "2028-02-29"],
    ["29.02.2027", null],
    ["31.04.2027", null],
    ["12/18/2026", null],
    ["18.12.", null],
    ["", null],
  ])("reads the date %j as %j", (text, value) => {
    expect(parseDateText(text)).toBe(value);
  });

  it.each([
    ["07:45", "07:45"],
    ["7:45", "07:45"],
    ["7.45", "07:45"],
    ["0745", "07:45"],
    ["745", "07:45"],
    ["7", "07:00"],
    ["23:59", "23:59"],
    ["24:00", null],
    ["07:60", null],
    ["3:00 PM", null],
    ["", null],
  ])("reads the time %j as %j", (text, value) => {
    expect(parseTimeText(text)).toBe(value);
  });

  it.each([
    ["18.12.2026 15:00", undefined, "2026-12-18T15:00"],
    ["18.12.2026, 9:05", undefined, "2026-12-18T09:05"],
    ["181220261500", undefined, "2026-12-18T15:00"],
    ["2026-12-18T15:00", undefined, "2026-12-18T15:00"],
    // A date alone is a date-time only where a completing time is named.
    ["18.12.2026", undefined, null],
    ["18.12.2026", "23:59", "2026-12-18T23:59"],
    ["18.12.2026 25:00", "23:59", null],
    ["12/18/2026, 03:00 PM", undefined, null],
    ["18.12.2026 15:00 16:00", undefined, null],
  ])("reads the date-time %j (completed with %j) as %j", (text, complete, value) => {
    expect(parseDateTimeText(text, complete)).toBe(value);
  });

  it("tells a date typed without its time from an unreadable text", () => {
    expect(readDateTimeText("18.12.2026")).toEqual({ date: "2026-12-18", time: null });
    expect(readDateTimeText("morgen")).toBeNull();
  });

  it.each([
    [formatDateText("2026-12-18"), "18.12.2026"],
    [formatDateTimeText("2026-12-18T07:05"), "18.12.2026 07:05"],
    [formatDateTimeText("18.12.2026 7"), "18.12.2026 7"],
    [formatDateText(""), ""],
  ])("writes %j", (written, expected) => {
    expect(written).toBe(expected);
  });
});
