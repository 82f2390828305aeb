// Which weekday a person's timetable page highlights, and when that can
// change while the page stays open.
import { useEffect } from "react";
import type { SchoolWeekday, TimetableEntry } from "../../contract";
import { clockMinutes } from "../../lib/wallClock";

const SCHOOL_WEEK: SchoolWeekday[] = ["MONDAY", "TUESDAY", "WEDNESDAY", "THURSDAY", "FRIDAY"];

type HighlightEntry = Pick<TimetableEntry, "entryType" | "weekday" | "endTime">;

const minutesOfDay = (date: Date) => date.getHours() * 60 + date.getMinutes();

/**
 * The end (minutes of the day) of the last lesson of that school day, if any
 * has one. A stored end that is no time of day ("25:99") counts as none: it
 * would keep the day highlighted long after school.
 */
function lastLessonEnd(entries: readonly HighlightEntry[], weekday: SchoolWeekday): number | undefined {
  const ends = entries
    .filter((entry) => entry.entryType === "LESSON" && entry.weekday === weekday)
    .map((entry) => clockMinutes(entry.endTime))
    .filter((minutes): minutes is number => minutes !== null);
  return ends.length > 0 ? Math.max(...ends) : undefined;
}

/**
 * Monday at the weekend; on a school day that day until its last lesson has
 * ended, then the next school day (Monday after Friday).
 */
export function highlightedWeekday(entries: readonly HighlightEntry[], now: Date): SchoolWeekday {
  const day = now.getDay();
  if (day === 0 || day === 6) return "MONDAY";
  const today = SCHOOL_WEEK[day - 1];
  const latest = lastLessonEnd(entries, today);
  if (latest === undefined || minutesOfDay(now) <= latest) return today;
  return SCHOOL_WEEK[(day - 1 + 1) % SCHOOL_WEEK.length];
}

/**
 * The next moment the highlight may move: the minute after today's last
 * lesson ended, when that is still ahead, else the next local midnight.
 */
export function nextHighlightChange(entries: readonly HighlightEntry[], now: Date): Date {
  const midnight = new Date(now.getFullYear(), now.getMonth(), now.getDate() + 1);
  const day = now.getDay();
  if (day === 0 || day === 6) return midnight;
  const latest = lastLessonEnd(entries, SCHOOL_WEEK[day - 1]);
  if (latest === undefined || minutesOfDay(now) > latest) return midnight;
  const afterLast = new Date(now.getFullYear(), now.getMonth(), now.getDate(), 0, latest + 1);
  return afterLast > now && afterLast < midnight ? afterLast : midnight;
}

/**
 * Takes the time again at the next moment the highlight may move (the last
 * lesson's end, midnight), so the page moves on by itself while it stays open.
 */
export function useHighlightClock(entries: readonly HighlightEntry[], now: Date, onTick: (now: Date) => void): void {
  useEffect(() => {
    const delay = Math.max(0, nextHighlightChange(entries, now).getTime() - Date.now());
    const timer = setTimeout(() => onTick(new Date()), delay);
    return () => clearTimeout(timer);
  }, [entries, now, onTick]);
}
