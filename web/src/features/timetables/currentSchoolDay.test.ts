import { beforeAll, describe, expect, it } from "vitest";
import { TimetableEntry } from "../../contract";
import { sampleTimetableEntry } from "../../contract/testing/samples";
import { currentSchoolDay } from "./currentSchoolDay";

beforeAll(() => {
  process.env.TZ = "Europe/Berlin";
});

const lesson = (weekday: string, end: string | null = "12:30") =>
  TimetableEntry.parse({ ...sampleTimetableEntry(), id: `${weekday}-${end}`, weekday, endTime: end });

const weekdays = ["MONDAY", "TUESDAY", "WEDNESDAY", "THURSDAY", "FRIDAY"].map((day) => lesson(day));

// 2024-03-04 is a Monday; the clock is the device's (Berlin here), in winter time.
const at = (isoLocal: string) => new Date(isoLocal);

describe("the school day shown with today only", () => {
  it.each([
    ["Monday morning shows Monday", weekdays, "2024-03-04T09:00:00", "MONDAY"],
    ["Monday at the last lesson's end still shows Monday", weekdays, "2024-03-04T12:30:00", "MONDAY"],
    ["Monday after school shows Tuesday", weekdays, "2024-03-04T12:31:00", "TUESDAY"],
    ["Friday after school goes round to Monday", weekdays, "2024-03-08T15:00:00", "MONDAY"],
    ["Saturday goes to Monday", weekdays, "2024-03-09T10:00:00", "MONDAY"],
    ["Sunday goes to Monday", weekdays, "2024-03-10T10:00:00", "MONDAY"],
    ["Sunday without Monday lessons goes to the next day with lessons", [lesson("WEDNESDAY")], "2024-03-10T10:00:00", "WEDNESDAY"],
    ["the only school day, after school, is the same day next week", [lesson("MONDAY")], "2024-03-04T13:00:00", "MONDAY"],
    ["a lesson whose end cannot be read keeps today", [lesson("MONDAY", null)], "2024-03-04T23:00:00", "MONDAY"],
    ["summer time Sunday goes to Monday", weekdays, "2024-03-31T10:00:00", "MONDAY"],
    ["no lessons at all", [], "2024-03-04T09:00:00", null],
  ])("%s", (_case, entries, now, expected) => {
    expect(currentSchoolDay(entries, at(now))).toBe(expected);
  });

  it("ignores breaks and empty-row markers", () => {
    const pause = TimetableEntry.parse({ ...sampleTimetableEntry(), entryType: "BREAK", weekday: "TUESDAY", subject: "Pause" });
    const marker = TimetableEntry.parse({ ...sampleTimetableEntry(), weekday: "WEDNESDAY", subject: "__TOVENA_EMPTY_TIMETABLE_ROW__" });
    expect(currentSchoolDay([pause, marker, lesson("THURSDAY")], at("2024-03-04T13:00:00"))).toBe("THURSDAY");
  });
});
