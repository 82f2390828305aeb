import { describe, expect, it } from "vitest";
import { decodeCsvBytes } from "./csvFiles";
import { highlightedWeekday, nextHighlightChange } from "./highlightedWeekday";
import { dayBefore, isCreateDraft, isImportDraft, isImportSetup } from "./timetableRecords";

describe("highlighted weekday", () => {
  const wednesday = [{ entryType: "LESSON" as const, weekday: "WEDNESDAY" as const, endTime: "13:15" }];
  it.each([
    ["Wednesday 15:00, last lesson ended 13:15", new Date(2026, 11, 16, 15, 0), "THURSDAY"],
    ["Wednesday at 13:15", new Date(2026, 11, 16, 13, 15), "WEDNESDAY"],
    ["Friday afternoon after the last lesson", new Date(2026, 11, 18, 16, 0), "MONDAY"],
    ["Saturday", new Date(2026, 11, 19, 9, 0), "MONDAY"],
    ["Sunday", new Date(2026, 11, 20, 9, 0), "MONDAY"],
    ["Tuesday without lessons", new Date(2026, 11, 15, 20, 0), "TUESDAY"],
    // A stored end that is no time of day does not keep the day highlighted after school.
    ["Thursday 15:00, one lesson stored as ending 25:99", new Date(2026, 11, 17, 15, 0), "FRIDAY"],
  ])("%s", (_case, now, weekday) => {
    const entries = [
      ...wednesday,
      { entryType: "LESSON" as const, weekday: "FRIDAY" as const, endTime: "12:30" },
      { entryType: "LESSON" as const, weekday: "THURSDAY" as const, endTime: "11:30" },
      { entryType: "LESSON" as const, weekday: "THURSDAY" as const, endTime: "25:99" },
    ];
    expect(highlightedWeekday(entries, now)).toBe(weekday);
  });
});

describe("when the highlight may move next", () => {
  const entries = [{ entryType: "LESSON" as const, weekday: "WEDNESDAY" as const, endTime: "13:15" }];
  it.each([
    ["before Wednesday's last lesson ended: the minute after it", new Date(2026, 11, 16, 9, 0), new Date(2026, 11, 16, 13, 16)],
    ["at its end: still the minute after it", new Date(2026, 11, 16, 13, 15, 30), new Date(2026, 11, 16, 13, 16)],
    ["after it: midnight", new Date(2026, 11, 16, 13, 16), new Date(2026, 11, 17, 0, 0)],
    ["at the weekend: midnight", new Date(2026, 11, 19, 9, 0), new Date(2026, 11, 20, 0, 0)],
    ["on the Sunday the clocks go back: midnight, 25 hours after the last", new Date(2026, 9, 25, 12, 0), new Date(2026, 9, 26, 0, 0)],
  ])("%s", (_case, now, next) => {
    expect(nextHighlightChange(entries, now)).toEqual(next);
  });
});

describe("records between the timetable pages", () => {
  it.each([
    [{ kind: "timetable-create-draft", personId: "p", personName: "Ben", name: "Schule", validFrom: "2026-08-01" }, true],
    [{ kind: "timetable-create-draft", personId: "p", personName: "Ben", name: "", validFrom: "2026-08-01" }, false],
    [{ kind: "other", personId: "p", name: "x", validFrom: "2026-08-01" }, false],
    ["text", false],
  ])("create draft %j: %s", (value, valid) => {
    expect(isCreateDraft(value)).toBe(valid);
  });

  it.each([
    [{ kind: "timetable-import-setup", validFrom: "2026-08-01", timetableId: "tt" }, true],
    [{ kind: "timetable-import-setup", validFrom: "2026-08-01", personId: "p", name: "Schule" }, true],
    [{ kind: "timetable-import-setup", validFrom: "2026-08-01", personId: "p" }, false],
    [{ kind: "timetable-import-setup", validFrom: "", timetableId: "tt" }, false],
  ])("import setup %j: %s", (value, valid) => {
    expect(isImportSetup(value)).toBe(valid);
  });

  it("accepts an import draft only with entries the contract accepts", () => {
    const entry = { entryType: "LESSON", weekday: "MONDAY", periodNumber: 1, startTime: "08:00", endTime: "08:45", subject: "Mathe", room: null, teacher: null, note: null, position: 0 };
    const draft = { kind: "timetable-import-draft", personId: "p", name: "S", validFrom: "2026-08-01", entries: [entry] };
    expect(isImportDraft(draft)).toBe(true);
    expect(isImportDraft({ ...draft, entries: [{ ...entry, weekday: "SUNDAY" }] })).toBe(false);
    expect(isImportDraft({ ...draft, entries: "x" })).toBe(false);
  });

  it.each([
    ["2026-03-01", "2026-02-28"],
    ["2024-03-01", "2024-02-29"],
    ["2027-01-01", "2026-12-31"],
    ["2026-03-30", "2026-03-29"],
  ])("the day before %s is %s", (date, before) => {
    expect(dayBefore(date)).toBe(before);
  });
});

describe("CSV file text", () => {
  it("reads UTF-8, and a file that is not valid UTF-8 as Windows-1252", () => {
    const text = "Englisch für Anfänger, Übung";
    expect(decodeCsvBytes(new TextEncoder().encode(text).buffer as ArrayBuffer)).toBe(text);
    const cp1252 = Uint8Array.from([...text].map((char) => ({ ü: 0xfc, ä: 0xe4, Ü: 0xdc })[char] ?? char.charCodeAt(0)));
    expect(decodeCsvBytes(cp1252.buffer)).toBe(text);
  });
});
