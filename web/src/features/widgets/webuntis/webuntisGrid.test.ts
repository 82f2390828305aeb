import { describe, expect, it } from "vitest";
import { WebuntisLesson, type WebuntisTimetableData } from "../../../contract";
import { sampleRenderData } from "../../../contract/testing/samples";
import { breaksOf, timeGridOf, weekColumns } from "./webuntisGrid";

let nextId = 1;
function lesson(date: string, start: string, end: string): WebuntisLesson {
  const minutes = (time: string) => Number(time.slice(0, 2)) * 60 + Number(time.slice(3));
  return WebuntisLesson.parse({
    ...sampleRenderData()["timetable.webuntis"].days[0].lessons[0],
    id: nextId++,
    date,
    startMinutes: minutes(start),
    endMinutes: minutes(end),
    change: null,
  });
}

const day = (date: string, weekday: WebuntisTimetableData["days"][number]["weekday"], lessons: WebuntisLesson[]) => ({ date, weekday, lessons });

describe("one week of WebUntis days", () => {
  it("never puts two dates of one weekday into one column", () => {
    const days = [
      day("2024-03-06", "WEDNESDAY", [lesson("2024-03-06", "08:00", "08:45")]),
      day("2024-03-07", "THURSDAY", []),
      day("2024-03-08", "FRIDAY", [lesson("2024-03-08", "08:00", "08:45")]),
      day("2024-03-11", "MONDAY", [lesson("2024-03-11", "08:00", "08:45")]),
      day("2024-03-13", "WEDNESDAY", [lesson("2024-03-13", "09:00", "09:45")]),
      day("2024-03-14", "THURSDAY", [lesson("2024-03-14", "09:00", "09:45")]),
    ];
    expect(weekColumns(days).map((c) => `${c.weekday} ${c.date} ${c.lessons.length}`)).toEqual([
      "MONDAY 2024-03-11 1",
      "WEDNESDAY 2024-03-06 1",
      "FRIDAY 2024-03-08 1",
    ]);
  });
});

describe("breaks between lessons", () => {
  it.each([
    ["a gap of exactly five minutes is a break", "09:35", [{ start: 570, end: 575 }]],
    ["a gap of four minutes is none", "09:34", []],
  ])("%s", (_case, secondStart, expected) => {
    expect(breaksOf([lesson("2024-03-04", "08:00", "09:30"), lesson("2024-03-04", secondStart, "11:00")])).toEqual(expected);
  });

  it("merges overlapping lessons before looking for gaps", () => {
    expect(breaksOf([lesson("2024-03-04", "08:00", "10:00"), lesson("2024-03-04", "08:30", "09:00"), lesson("2024-03-04", "10:20", "11:00")])).toEqual([
      { start: 600, end: 620 },
    ]);
  });
});

describe("the time grid", () => {
  it("puts lessons at the same time into two lanes, the longer spanning the rows it covers", () => {
    const monday = [lesson("2024-03-04", "08:00", "08:45"), lesson("2024-03-04", "08:00", "09:30")];
    const tuesday = [lesson("2024-03-05", "08:45", "09:30")];
    const grid = timeGridOf([
      { weekday: "MONDAY", date: "2024-03-04", lessons: monday },
      { weekday: "TUESDAY", date: "2024-03-05", lessons: tuesday },
    ]);
    expect(grid.rows).toEqual([{ start: 480 }, { start: 525 }]);
    expect(grid.columns[0].lanes).toBe(2);
    expect(grid.columns[0].lessons.map((p) => [p.lane, p.row, p.span])).toEqual([
      [0, 0, 1],
      [1, 0, 2],
    ]);
    expect(grid.columns[1].lessons.map((p) => [p.lane, p.row, p.span])).toEqual([[0, 1, 1]]);
  });

  it("gives a break of all days its own row at its start", () => {
    const grid = timeGridOf([
      { weekday: "MONDAY", date: "2024-03-04", lessons: [lesson("2024-03-04", "08:00", "09:30"), lesson("2024-03-04", "09:50", "10:35")] },
      { weekday: "TUESDAY", date: "2024-03-05", lessons: [lesson("2024-03-05", "08:00", "08:45"), lesson("2024-03-05", "08:45", "09:30")] },
    ]);
    expect(grid.rows).toEqual([{ start: 480 }, { start: 525 }, { start: 570, breakEnd: 590 }, { start: 590 }]);
    expect(grid.columns[0].lessons.map((p) => [p.row, p.span])).toEqual([[0, 2], [3, 1]]);
    expect(grid.columns[1].lessons.map((p) => [p.lane, p.row, p.span])).toEqual([[0, 0, 1], [0, 1, 1]]);
  });
});
