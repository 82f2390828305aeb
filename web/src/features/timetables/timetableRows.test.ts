import { describe, expect, it } from "vitest";
import { TimetableEntry } from "../../contract";
import { sampleTimetableEntry } from "../../contract/testing/samples";
import { cellEntry, deriveTimetableRows, EMPTY_ROW_MARKER, gridWeekdays, rowsTimeProblem, timetableStatusLabel } from "./timetableRows";

function entry(changes: Partial<TimetableEntry>): TimetableEntry {
  return TimetableEntry.parse({ ...sampleTimetableEntry(), ...changes });
}

const lesson = (id: string, position: number, start: string, end: string, weekday: TimetableEntry["weekday"] = "MONDAY") =>
  entry({ id, position, startTime: start, endTime: end, weekday, periodNumber: position + 1 });
const pause = (id: string, position: number) =>
  entry({ id, position, entryType: "BREAK", subject: "Pause", startTime: null, endTime: null, periodNumber: null });

describe("rows of a timetable", () => {
  it("gives a break row the times of the lessons around it", () => {
    const rows = deriveTimetableRows([lesson("a", 0, "08:00", "08:45"), pause("p", 1), lesson("c", 2, "09:05", "09:50")]);
    expect(rows).toEqual([
      { key: "lesson-0-08:00-08:45", type: "LESSON", periodNumber: 1, startTime: "08:00", endTime: "08:45", position: 0 },
      expect.objectContaining({ key: "break-p", type: "BREAK", periodNumber: null, startTime: "08:45", endTime: "09:05", position: 1 }),
      { key: "lesson-2-09:05-09:50", type: "LESSON", periodNumber: 3, startTime: "09:05", endTime: "09:50", position: 2 },
    ]);
  });

  it.each([
    ["a break first has no start", [pause("p", 0), lesson("a", 1, "08:00", "08:45")], ["", "08:00"]],
    ["a break last has no end", [lesson("a", 0, "08:00", "08:45"), pause("p", 1)], ["08:45", ""]],
    ["two breaks share their neighbours", [lesson("a", 0, "08:00", "08:45"), pause("p", 1), pause("q", 2), lesson("b", 3, "10:00", "10:45")], ["08:45", "10:00"]],
  ])("%s", (_case, entries, [start, end]) => {
    const breakRow = deriveTimetableRows(entries).find((row) => row.type === "BREAK")!;
    expect([breakRow.startTime, breakRow.endTime]).toEqual([start, end]);
  });

  it("sorts positions, takes the first lesson of a position, and reads missing times as empty", () => {
    const rows = deriveTimetableRows([
      lesson("late", 5, "11:00", "11:45"),
      entry({ id: "x", position: 1, startTime: null, endTime: null, periodNumber: null }),
      lesson("first", 1, "08:00", "08:45", "TUESDAY"),
    ]);
    expect(rows.map((row) => row.key)).toEqual(["lesson-1--", "lesson-5-11:00-11:45"]);
    expect(rows[0].periodNumber).toBeNull();
  });

  it("keeps a row that holds only the empty-row marker, with empty cells", () => {
    const marker = entry({ id: "m", position: 0, subject: EMPTY_ROW_MARKER, startTime: "08:00", endTime: "08:45" });
    const older = entry({ id: "o", position: 1, subject: "__PENDREL_EMPTY_TIMETABLE_ROW__" });
    expect(deriveTimetableRows([marker, older])).toHaveLength(2);
    expect(cellEntry([marker, older], "MONDAY", 0)).toBeNull();
    expect(cellEntry([marker, older], "MONDAY", 1)).toBeNull();
  });

  it.each([
    [undefined, false, ["MONDAY", "TUESDAY", "WEDNESDAY", "THURSDAY", "FRIDAY"]],
    [undefined, true, ["MONDAY", "TUESDAY", "WEDNESDAY", "THURSDAY", "FRIDAY", "SATURDAY"]],
    ["WEDNESDAY", true, ["WEDNESDAY"]],
  ] as const)("columns for only %s, Saturday %s", (only, saturday, expected) => {
    expect(gridWeekdays(only, saturday)).toEqual(expected);
  });

  it.each([
    ["HOLIDAY", "In den Ferien"],
    ["MANUALLY_SUSPENDED", "Ausgesetzt"],
    ["SOMETHING", "Nicht aktiv"],
    [null, "Nicht aktiv"],
  ])("status %s reads %s", (status, label) => {
    expect(timetableStatusLabel(status)).toBe(label);
  });
});

describe("rows that cannot be stored", () => {
  const row = (type: "LESSON" | "BREAK", periodNumber: number | null, startTime: string, endTime: string) => ({ type, periodNumber, startTime, endTime });
  const ok = row("LESSON", 1, "08:00", "08:45");
  it.each([
    ["all times set", [ok, row("BREAK", null, "", ""), row("LESSON", 2, "09:05", "09:50")], null],
    ["an end time cleared", [ok, row("LESSON", 2, "08:45", "")], "2. Std.: Zeile hat keine vollständige Zeitangabe. Stunden ohne Zeit können nicht gespeichert werden."],
    ["a start time cleared in a row without number", [ok, row("BREAK", null, "", ""), row("LESSON", null, "", "10:30")], "Zeile 3: Zeile hat keine vollständige Zeitangabe. Stunden ohne Zeit können nicht gespeichert werden."],
    ["an end before the start", [row("LESSON", 1, "09:00", "08:15")], "1. Std.: Endzeit liegt vor der Startzeit der Zeile. Zeiten korrigieren."],
    ["a time the field could not read", [ok, row("LESSON", 2, "8.1", "09:30")], "2. Std.: Startzeit „8.1“ gibt es nicht. Zeiten bitte als HH:MM von 00:00 bis 23:59 eingeben."],
    ["an end at 25:99", [ok, row("LESSON", 2, "08:50", "25:99")], "2. Std.: Endzeit „25:99“ gibt es nicht. Zeiten bitte als HH:MM von 00:00 bis 23:59 eingeben."],
    ["a start at minute 60", [row("LESSON", null, "07:60", "08:45")], "Zeile 1: Startzeit „07:60“ gibt es nicht. Zeiten bitte als HH:MM von 00:00 bis 23:59 eingeben."],
    ["an end at 24:00", [row("LESSON", 1, "23:15", "24:00")], "1. Std.: Endzeit „24:00“ gibt es nicht. Zeiten bitte als HH:MM von 00:00 bis 23:59 eingeben."],
    ["the first of two faults", [row("LESSON", 1, "09:00", "09:00"), row("LESSON", 2, "", "")], "1. Std.: Endzeit liegt vor der Startzeit der Zeile. Zeiten korrigieren."],
  ] as const)("%s", (_, rows, problem) => {
    expect(rowsTimeProblem(rows)).toBe(problem);
  });
});
