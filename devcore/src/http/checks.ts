// Checks the contract leaves to the core: the contract's date text has no
// range, and its time zone is any text, but the core computes with both.
import * as z from "zod";

import { DateString } from "../contract.ts";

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
