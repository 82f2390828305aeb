// Date keys (YYYY-MM-DD) and wall-clock conversion in a named time zone,
// shared by the calendar, the timetables and the pages that refresh at midnight.

function pad(value: number, length = 2): string {
  return String(value).padStart(length, "0");
}

/** The device-local date of a moment as YYYY-MM-DD. */
export function localDateKey(date: Date = new Date()): string {
  return `${pad(date.getFullYear(), 4)}-${pad(date.getMonth() + 1)}-${pad(date.getDate())}`;
}

const keyFormatters = new Map<string, Intl.DateTimeFormat>();
const offsetFormatters = new Map<string, Intl.DateTimeFormat>();

function keyFormatter(zone: string): Intl.DateTimeFormat {
  let formatter = keyFormatters.get(zone);
  if (!formatter) {
    formatter = new Intl.DateTimeFormat("en-CA", { timeZone: zone, year: "numeric", month: "2-digit", day: "2-digit" });
    keyFormatters.set(zone, formatter);
  }
  return formatter;
}

/** The date of an instant on the wall calendar of a zone, as YYYY-MM-DD. */
export function zoneDateKey(instant: Date, zone: string): string {
  const parts = keyFormatter(zone).formatToParts(instant);
  const part = (type: string) => parts.find((entry) => entry.type === type)?.value ?? "";
  return `${part("year")}-${part("month")}-${part("day")}`;
}

/** Calendar-day arithmetic on a key; noon UTC keeps any zone's offset out of it. */
export function addDaysToDateKey(key: string, days: number): string {
  const date = new Date(`${key}T12:00:00.000Z`);
  date.setUTCDate(date.getUTCDate() + days);
  return date.toISOString().slice(0, 10);
}

function offsetFormatter(zone: string): Intl.DateTimeFormat {
  let formatter = offsetFormatters.get(zone);
  if (!formatter) {
    formatter = new Intl.DateTimeFormat("en-US", {
      timeZone: zone,
      year: "numeric",
      month: "2-digit",
      day: "2-digit",
      hour: "2-digit",
      minute: "2-digit",
      second: "2-digit",
      hourCycle: "h23",
    });
    offsetFormatters.set(zone, formatter);
  }
  return formatter;
}

/** How far the zone's wall clock is ahead of UTC at an instant, in milliseconds. */
export function zoneOffsetMs(instant: Date, zone: string): number {
  const parts = offsetFormatter(zone).formatToParts(instant);
  const part = (type: string) => Number(parts.find((entry) => entry.type === type)?.value ?? 0);
  const wall = Date.UTC(part("year"), part("month") - 1, part("day"), part("hour"), part("minute"), part("second"));
  // The formatter drops milliseconds; so must the instant it is compared with.
  return wall - (instant.getTime() - instant.getUTCMilliseconds());
}

/** The instant at which the zone's wall clock shows a date (YYYY-MM-DD) and time (HH:MM:SS). */
export function zonedDateTimeToInstant(dateKey: string, time: string, zone: string): Date {
  const [year, month, day] = dateKey.split("-").map(Number);
  const clock = time.split(":").map(Number);
  if (!year || !month || !day || clock.length < 3 || clock.some(Number.isNaN)) {
    throw new Error("INVALID_LOCAL_DATE_TIME");
  }
  const guess = Date.UTC(year, month - 1, day, clock[0], clock[1], clock[2]);
  const first = zoneOffsetMs(new Date(guess), zone);
  const second = zoneOffsetMs(new Date(guess - first), zone);
  return new Date(guess - second);
}

/** Milliseconds until just after the zone's next midnight (at least one second). */
export function msUntilNextZoneMidnight(now: Date, zone: string): number {
  const tomorrow = addDaysToDateKey(zoneDateKey(now, zone), 1);
  const midnight = zonedDateTimeToInstant(tomorrow, "00:00:00", zone);
  return Math.max(1000, midnight.getTime() - now.getTime() + 1000);
}
