// The next midnight in a time zone, for timers that switch a page to the new day.

/** Wall-clock parts of an instant in a zone. */
function zoneParts(instant: number, timeZone: string) {
  const parts = new Intl.DateTimeFormat("en-US", {
    timeZone,
    hourCycle: "h23",
    year: "numeric",
    month: "2-digit",
    day: "2-digit",
    hour: "2-digit",
    minute: "2-digit",
    second: "2-digit",
  }).formatToParts(new Date(instant));
  const get = (type: string) => Number(parts.find((part) => part.type === type)?.value);
  return { year: get("year"), month: get("month"), day: get("day"), hour: get("hour"), minute: get("minute"), second: get("second") };
}

/** The zone's offset from UTC at an instant, in milliseconds. */
function zoneOffset(instant: number, timeZone: string): number {
  const p = zoneParts(instant, timeZone);
  return Date.UTC(p.year, p.month - 1, p.day, p.hour, p.minute, p.second) - Math.floor(instant / 1000) * 1000;
}

/**
 * Milliseconds from `now` until one second after the next midnight in the
 * zone, at least one second. DST days are 23 or 25 hours long; the midnight
 * itself is found through the zone's offset at that moment.
 */
export function msUntilNextZoneMidnight(timeZone: string, now: number = Date.now()): number {
  let zone = timeZone;
  try {
    zoneParts(now, zone);
  } catch {
    zone = "Europe/Berlin";
  }
  const today = zoneParts(now, zone);
  const nextDayUtc = Date.UTC(today.year, today.month - 1, today.day + 1);
  // Two passes: the offset at the guessed instant settles the real one.
  let midnight = nextDayUtc - zoneOffset(nextDayUtc, zone);
  midnight = nextDayUtc - zoneOffset(midnight, zone);
  return Math.max(1000, midnight + 1000 - now);
}
