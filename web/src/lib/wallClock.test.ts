import { describe, expect, it } from "vitest";
import { clockSpanProblem, fieldDate, readWallTime, wallInstant, wallSpan } from "./wallClock";

// Berlin (the tests' zone): the clocks go forward at 02:00 on 29 March 2026
// and 28 March 2027, and back at 03:00 on 31 October 2027.

describe("times of day a form may save", () => {
  it.each([
    ["a lesson", "08:00", "08:45", null],
    ["a lesson late in the evening", "23:00", "23:59", null],
    ["an end hour past 23", "08:00", "25:99", "end"],
    ["midnight written as 24:00", "23:15", "24:00", "end"],
    ["a start minute past 59", "07:60", "08:45", "start"],
    ["a time typed without its leading zeros", "7:5", "08:00", "start"],
    ["an end before the start", "09:00", "08:15", "order"],
    ["an end on the start", "09:00", "09:00", "order"],
    ["a cleared end", "08:00", "", "missing"],
    ["no times at all", null, null, "missing"],
  ])("%s (%j to %j): %j", (_case, start, end, problem) => {
    expect(clockSpanProblem(start, end)).toBe(problem);
  });
});

describe("days of the calendar", () => {
  it.each([
    ["a day with its time", "2026-12-28T09:00", "2026-12-28"],
    ["a day alone", "2026-12-28", "2026-12-28"],
    ["a day typed with month 13, handed on as typed", "10.13.2027", null],
    ["month 13 in the field's own form", "2027-13-10T00:00", null],
    ["the 29th of February outside a leap year", "2027-02-29T00:00", null],
    ["an emptied field", "", null],
  ])("%s: %j is %j", (_case, value, date) => {
    expect(fieldDate(value)).toBe(date);
  });
});

describe("a start and an end on the device's clock", () => {
  it.each([
    ["winter", "2026-01-15T09:00", "2026-01-15T10:30", {}, ["2026-01-15T08:00:00.000Z", "2026-01-15T09:30:00.000Z"], [null, null]],
    [
      "spring, start in the skipped hour: the start moves to 03:00, the end stays",
      "2027-03-28T02:00",
      "2027-03-28T10:00",
      {},
      ["2027-03-28T01:00:00.000Z", "2027-03-28T08:00:00.000Z"],
      ["„Start“: 02:00 gibt es am 28.03.2027 nicht (Zeitumstellung), gespeichert wird 03:00.", null],
    ],
    [
      "spring, only the start changed, into the skipped hour: the stored end stays",
      "2027-03-28T02:30",
      "2027-03-28T07:00",
      { startAt: "2027-03-28T00:30:00.000Z", endAt: "2027-03-28T05:00:00.000Z" },
      ["2027-03-28T01:00:00.000Z", "2027-03-28T05:00:00.000Z"],
      ["„Start“: 02:30 gibt es am 28.03.2027 nicht (Zeitumstellung), gespeichert wird 03:00.", null],
    ],
    [
      "spring, end in the skipped hour: only the end moves",
      "2027-03-28T01:30",
      "2027-03-28T02:30",
      {},
      ["2027-03-28T00:30:00.000Z", "2027-03-28T01:00:00.000Z"],
      [null, "„Ende“: 02:30 gibt es am 28.03.2027 nicht (Zeitumstellung), gespeichert wird 03:00."],
    ],
    [
      "spring, both in the skipped hour: the start moves to 03:00 and the end keeps the length typed",
      "2027-03-28T02:15",
      "2027-03-28T02:45",
      {},
      ["2027-03-28T01:00:00.000Z", "2027-03-28T01:30:00.000Z"],
      [
        "„Start“: 02:15 gibt es am 28.03.2027 nicht (Zeitumstellung), gespeichert wird 03:00.",
        "„Ende“: 02:45 gibt es am 28.03.2027 nicht (Zeitumstellung), gespeichert wird 03:30.",
      ],
    ],
    [
      "spring, the start moved onto the end typed: the end keeps the length typed",
      "2027-03-28T02:30",
      "2027-03-28T03:00",
      {},
      ["2027-03-28T01:00:00.000Z", "2027-03-28T01:30:00.000Z"],
      ["„Start“: 02:30 gibt es am 28.03.2027 nicht (Zeitumstellung), gespeichert wird 03:00.", "„Ende“ läge nicht mehr nach „Start“, gespeichert wird 03:30."],
    ],
    ["spring, around the skip: the real time between", "2027-03-28T01:30", "2027-03-28T03:30", {}, ["2027-03-28T00:30:00.000Z", "2027-03-28T01:30:00.000Z"], [null, null]],
    [
      "autumn, both in the doubled hour: the start at its first showing",
      "2027-10-31T02:30",
      "2027-10-31T02:45",
      {},
      ["2027-10-31T00:30:00.000Z", "2027-10-31T00:45:00.000Z"],
      [null, null],
    ],
    [
      "autumn, an end in the doubled hour before the start's first showing: its second showing",
      "2027-10-31T02:30",
      "2027-10-31T02:15",
      {},
      ["2027-10-31T00:30:00.000Z", "2027-10-31T01:15:00.000Z"],
      [null, null],
    ],
    [
      "autumn, a start stored at the second 02:30 and left alone keeps its moment",
      "2027-10-31T02:30",
      "2027-10-31T04:00",
      { startAt: "2027-10-31T01:30:00.000Z", endAt: "2027-10-31T02:30:00.000Z" },
      ["2027-10-31T01:30:00.000Z", "2027-10-31T03:00:00.000Z"],
      [null, null],
    ],
  ])("%s", (_case, start, end, stored, [startAt, endAt], [startNote, endNote]) => {
    expect(wallSpan(start, end, stored)).toEqual({ ok: true, startAt, endAt, notes: { start: startNote, end: endNote } });
  });

  it.each([
    ["an emptied start", "", "2026-01-15T10:00", "start", "„Start“ bitte als TT.MM.JJJJ HH:MM angeben"],
    ["an end on a day that does not exist", "2026-01-15T09:00", "2026-02-30T10:00", "end", "„Ende“ bitte als TT.MM.JJJJ HH:MM angeben"],
    ["an end at 25:00", "2026-01-15T09:00", "2026-01-15T25:00", "end", "„Ende“ bitte als TT.MM.JJJJ HH:MM angeben"],
    ["an end typed without its time", "2026-01-15T09:00", "15.01.2026", "end", "„Ende“ bitte als TT.MM.JJJJ HH:MM angeben"],
  ])("%s blocks the save", (_case, start, end, field, problem) => {
    expect(wallSpan(start, end)).toEqual({ ok: false, field, problem });
  });

  it("knows both showings of a time the clocks show twice", () => {
    expect(readWallTime("2027-10-31T02:30")).toMatchObject({
      instant: Date.parse("2027-10-31T00:30:00.000Z"),
      secondInstant: Date.parse("2027-10-31T01:30:00.000Z"),
      movedTo: null,
    });
    expect(readWallTime("2027-10-31T03:30")?.secondInstant).toBeNull();
  });
});

describe("a single date and time, such as a task's due time", () => {
  it.each([
    ["due in the skipped hour: moved to 03:00 and said so", "2026-03-29T02:30", undefined, { ok: true, instant: "2026-03-29T01:00:00.000Z", note: "„Erledigen bis“: 02:30 gibt es am 29.03.2026 nicht (Zeitumstellung), gespeichert wird 03:00." }],
    ["due the evening before", "2026-03-28T23:59", undefined, { ok: true, instant: "2026-03-28T22:59:00.000Z", note: null }],
    ["due at the first 02:30 of the autumn night", "2027-10-31T02:30", undefined, { ok: true, instant: "2027-10-31T00:30:00.000Z", note: null }],
    ["stored at the second 02:30 and left alone", "2027-10-31T02:30", "2027-10-31T01:30:00.000Z", { ok: true, instant: "2027-10-31T01:30:00.000Z", note: null }],
    ["no due time", "", "2027-10-31T01:30:00.000Z", { ok: true, instant: null, note: null }],
    ["a due day without its time", "29.03.2026", undefined, { ok: false, problem: "„Erledigen bis“ bitte als TT.MM.JJJJ HH:MM angeben" }],
  ])("%s", (_case, text, stored, sent) => {
    expect(wallInstant(text, "Erledigen bis", stored)).toEqual(sent);
  });
});
