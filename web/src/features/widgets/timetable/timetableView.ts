// What the kiosk timetable widget draws: the entries kept for "today only"
// and the weekday blocks of the vertical layout.
import type { SchoolWeekday, TimetableEntry } from "../../../contract";
import { currentSchoolDay } from "../../timetables/currentSchoolDay";
import { gridWeekdays, isEmptyRowMarker } from "../../timetables/timetableRows";

export interface KeptEntries {
  /** The one school day shown, or null when the whole week is. */
  day: SchoolWeekday | null;
  entries: TimetableEntry[];
}

/** Null when "today only" finds no day with lessons. */
export function keptEntries(entries: readonly TimetableEntry[], currentDayOnly: boolean, now: Date): KeptEntries | null {
  if (!currentDayOnly) return { day: null, entries: [...entries] };
  const day = currentSchoolDay(entries, now);
  if (!day) return null;
  return { day, entries: entries.filter((entry) => entry.entryType === "BREAK" || entry.weekday === day) };
}

/** Weekday blocks of the vertical layout, each with its entries in row order. */
export function weekdayBlocks(entries: readonly TimetableEntry[], day: SchoolWeekday | null) {
  const saturday = entries.some((entry) => entry.weekday === "SATURDAY");
  return gridWeekdays(day, saturday).map((weekday) => ({
    weekday,
    entries: entries
      .filter((entry) => entry.weekday === weekday && !isEmptyRowMarker(entry.subject))
      .sort((a, b) => a.position - b.position),
  }));
}
