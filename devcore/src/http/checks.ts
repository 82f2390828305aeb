// Checks the contract leaves to the core: the contract's date and lesson time
// texts have no range, and its time zone is any text, but the core computes
// with all three.
import * as z from "zod";

import { DateString, TimeOfDay } from "../contract.ts";

const isLeapYear = (year: number) => (year % 4 === 0 && year % 100 !== 0) || year % 400 === 0;

export function isCalendarDate(text: string): boolean {
  if (!DateString.safeParse(text).success) return false;
  const [year, month, day] = text.split("-").map(Number);
  if (month < 1 || month > 12 || day < 1) return false;
  const lengths = [31, isLeapYear(year) ? 29 : 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31];
  return day <= lengths[month - 1];
}

/** A YYYY-MM-DD text that names a day of the calendar. */
export const CalendarDate = DateString.refine(isCalendarDate, { message: "Not a calendar date" });

// Area/Location names as the time-zone database writes them (and UTC);
// offsets and paths are not names, even where the runtime would read them.
const ZONE_NAME = /^[A-Za-z][A-Za-z0-9_+-]*(?:\/[A-Za-z0-9_+-]+)*$/;

export function isKnownTimeZone(name: string): boolean {
  if (!ZONE_NAME.test(name)) return false;
  try {
    new Intl.DateTimeFormat("en", { timeZone: name });
    return true;
  } catch {
    return false;
  }
}

/** An IANA time-zone name this runtime knows. */
export const TimeZoneName = z.string().refine(isKnownTimeZone, { message: "Unknown time zone" });

interface EntryTimes {
  entryType?: string;
  startTime?: string | null;
  endTime?: string | null;
}

/**
 * The times an entry is written with must exist: the contract's lesson time
 * is only a pattern, so that an odd time already stored still reads, but a
 * write names hours 00–23 and minutes 00–59, and a lesson ends after it
 * starts. Refused as a validation failure, field by field.
 */
export function entryTimeIssues(entry: EntryTimes): Array<{ path: string; message: string }> {
  const issues: Array<{ path: string; message: string }> = [];
  for (const field of ["startTime", "endTime"] as const) {
    const time = entry[field];
    if (time !== undefined && time !== null && !TimeOfDay.safeParse(time).success) {
      issues.push({ path: field, message: `${field} is no time of day (00:00 to 23:59)` });
    }
  }
  const { startTime, endTime } = entry;
  if (issues.length === 0 && (entry.entryType ?? "LESSON") === "LESSON" && startTime && endTime && endTime <= startTime) {
    issues.push({ path: "endTime", message: "endTime must lie after startTime" });
  }
  return issues;
}
