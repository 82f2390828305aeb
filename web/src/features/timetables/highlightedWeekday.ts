// Which weekday a person's timetable page highlights.
import type { SchoolWeekday, TimetableEntry } from "../../contract";

const SCHOOL_WEEK: SchoolWeekday[] = ["MONDAY", "TUESDAY", "WEDNESDAY", "THURSDAY", "FRIDAY"];

/**
 * Monday at the weekend; on a school day that day until its last lesson has
 * ended, then the next school day (Monday after Friday).
 */
export function highlightedWeekday(entries: readonly Pick<TimetableEntry, "entryType" | "weekday" | "endTime">[], now: Date): SchoolWeekday {
  const day = now.getDay();
  if (day === 0 || day === 6) return "MONDAY";
  const today = SCHOOL_WEEK[day - 1];
  const ends = entries
    .filter((entry) => entry.entryType === "LESSON" && entry.weekday === today && entry.endTime)
    .map((entry) => entry.endTime as string)
    .sort();
  const latest = ends.at(-1);
  const current = `${String(now.getHours()).padStart(2, "0")}:${String(now.getMinutes()).padStart(2, "0")}`;
  if (latest === undefined || current <= latest) return today;
  return SCHOOL_WEEK[(day - 1 + 1) % SCHOOL_WEEK.length];
}
