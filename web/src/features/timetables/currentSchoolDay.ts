// The school day a "today only" timetable shows: today while a lesson is
// still to come, else the next weekday with lessons, going round the week.
import type { SchoolWeekday, TimetableEntry } from "../../contract";
import { clockMinutes } from "../../lib/wallClock";
import { isEmptyRowMarker } from "./timetableRows";

const WEEK: SchoolWeekday[] = ["MONDAY", "TUESDAY", "WEDNESDAY", "THURSDAY", "FRIDAY", "SATURDAY"];

/** The device's weekday of `now`; null on Sunday, which has no column. */
export function schoolWeekdayOf(now: Date): SchoolWeekday | null {
  const day = now.getDay();
  return day === 0 ? null : WEEK[day - 1];
}

export function currentSchoolDay(entries: readonly TimetableEntry[], now: Date): SchoolWeekday | null {
  const lessons = entries.filter((entry) => entry.entryType === "LESSON" && entry.weekday !== null && !isEmptyRowMarker(entry.subject));
  const today = schoolWeekdayOf(now);
  const nowMinutes = now.getHours() * 60 + now.getMinutes();
  if (today) {
    const stillToCome = lessons.some((entry) => {
      if (entry.weekday !== today) return false;
      const end = clockMinutes(entry.endTime);
      return end === null || end >= nowMinutes;
    });
    if (stillToCome) return today;
  }
  // From the day after today (Monday after Saturday or Sunday), round the six
  // weekdays; today itself comes last, meaning the same day next week.
  const start = today === null || today === "SATURDAY" ? 0 : WEEK.indexOf(today) + 1;
  for (let step = 0; step < WEEK.length; step++) {
    const weekday = WEEK[(start + step) % WEEK.length];
    if (lessons.some((entry) => entry.weekday === weekday)) return weekday;
  }
  return null;
}
