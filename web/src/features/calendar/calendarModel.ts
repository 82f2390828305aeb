// Where the calendar view puts things: shown days, navigation, which events
// fall on a day or into an hour, and the rows and lanes of the time grid.
// Placement follows the device's local zone; the display zone is only for
// clock texts.
import { addDays, addMonths, addYears } from "date-fns";
import type { CalendarEvent, CalendarViewMode } from "../../contract";
import { localDateKey } from "../../lib/dateKeys";

export const DISPLAY_TIME_ZONE = "Europe/Berlin";
export const FIRST_HOUR = 6;
export const HOUR_COUNT = 15;
export const LAST_HOUR_END = FIRST_HOUR + HOUR_COUNT; // 21:00
export const SLOTS_PER_HOUR = 12;
export const SLOT_MINUTES = 5;
export const MONTH_DAYS = 42;
export const MONTH_CELL_CHIPS = 4;
export const FALLBACK_EVENT_COLOR = "#2563eb";
/** Grid row of the first slot: row 1 holds the day headers, row 2 the all-day row. */
export const FIRST_SLOT_ROW = 3;

/** The fields the view reads. */
export type ViewEvent = Pick<CalendarEvent, "id" | "title" | "startAt" | "endAt" | "allDay"> & {
  calendar: { color: string | null };
};

export interface EventSegment<E extends ViewEvent = ViewEvent> {
  event: E;
  dayIndex: number;
  hour: number;
  rowStart: number;
  rowSpan: number;
  laneIndex: number;
  laneCount: number;
}

export const HOURS: readonly number[] = Array.from({ length: HOUR_COUNT }, (_, i) => FIRST_HOUR + i);

export function startOfLocalDay(date: Date): Date {
  return new Date(date.getFullYear(), date.getMonth(), date.getDate());
}

/** Local calendar days: a daylight-saving change never moves a day boundary. */
export function addLocalDays(day: Date, days: number): Date {
  return new Date(day.getFullYear(), day.getMonth(), day.getDate() + days);
}

function atLocalHour(day: Date, hour: number): Date {
  return new Date(day.getFullYear(), day.getMonth(), day.getDate(), hour);
}

export function mondayOnOrBefore(date: Date): Date {
  const day = startOfLocalDay(date);
  return addLocalDays(day, -((day.getDay() + 6) % 7));
}

export function shownDays(mode: CalendarViewMode, anchor: Date): Date[] {
  switch (mode) {
    case "DAY":
      return [startOfLocalDay(anchor)];
    case "WEEK": {
      const monday = mondayOnOrBefore(anchor);
      return Array.from({ length: 7 }, (_, i) => addLocalDays(monday, i));
    }
    case "MONTH": {
      const monday = mondayOnOrBefore(new Date(anchor.getFullYear(), anchor.getMonth(), 1));
      return Array.from({ length: MONTH_DAYS }, (_, i) => addLocalDays(monday, i));
    }
    case "YEAR":
      return [];
  }
}

/** The next or previous period's anchor; months and years clamp the day (31 Jan → end of Feb). */
export function stepAnchor(mode: CalendarViewMode, anchor: Date, direction: 1 | -1): Date {
  switch (mode) {
    case "DAY":
      return addDays(anchor, direction);
    case "WEEK":
      return addDays(anchor, 7 * direction);
    case "MONTH":
      return addMonths(anchor, direction);
    case "YEAR":
      return addYears(anchor, direction);
  }
}

export function rangeTitle(mode: CalendarViewMode, anchor: Date): string {
  switch (mode) {
    case "YEAR":
      return String(anchor.getFullYear()).padStart(4, "0");
    case "MONTH":
      return anchor.toLocaleDateString("de-DE", { month: "long", year: "numeric" });
    default:
      return anchor.toLocaleDateString("de-DE", { weekday: "long", day: "2-digit", month: "long" });
  }
}

/** All-day events: [first 10 characters of start, of end) compared as text; the end is exclusive. */
export function allDayFallsOn(event: ViewEvent, dayKey: string): boolean {
  return event.startAt.slice(0, 10) <= dayKey && dayKey < event.endAt.slice(0, 10);
}

function timedOverlaps(event: ViewEvent, from: Date, to: Date): boolean {
  return Date.parse(event.startAt) < to.getTime() && Date.parse(event.endAt) > from.getTime();
}

export function eventFallsOnDay(event: ViewEvent, day: Date): boolean {
  if (event.allDay) return allDayFallsOn(event, localDateKey(day));
  return timedOverlaps(event, day, addLocalDays(day, 1));
}

export function timedEventInHour(event: ViewEvent, day: Date, hour: number): boolean {
  return !event.allDay && timedOverlaps(event, atLocalHour(day, hour), atLocalHour(day, hour + 1));
}

export function timedEventStartsInHour(event: ViewEvent, day: Date, hour: number): boolean {
  if (event.allDay) return false;
  const start = Date.parse(event.startAt);
  return start >= atLocalHour(day, hour).getTime() && start < atLocalHour(day, hour + 1).getTime();
}

/** Month-cell order: all-day first, then by start; ties keep their input order. */
export function sortForMonthCell<E extends ViewEvent>(events: readonly E[]): E[] {
  return events
    .map((event, index) => ({ event, index }))
    .sort(
      (a, b) =>
        Number(a.event.allDay === false) - Number(b.event.allDay === false) ||
        Date.parse(a.event.startAt) - Date.parse(b.event.startAt) ||
        a.index - b.index,
    )
    .map((entry) => entry.event);
}

export function monthCellEvents<E extends ViewEvent>(events: readonly E[], day: Date): E[] {
  return sortForMonthCell(events.filter((event) => eventFallsOnDay(event, day))).slice(0, MONTH_CELL_CHIPS);
}

function minutesAfterMidnight(instant: Date): number {
  return instant.getHours() * 60 + instant.getMinutes();
}

/** The rows of one timed event on one day, before lanes; null when nothing of it lies in 06:00–21:00. */
export function segmentRows(event: ViewEvent, day: Date): { hour: number; rowStart: number; rowSpan: number } | null {
  if (event.allDay) return null;
  const nextMidnight = addLocalDays(day, 1).getTime();
  const start = Math.max(Date.parse(event.startAt), day.getTime(), atLocalHour(day, FIRST_HOUR).getTime());
  const end = Math.min(Date.parse(event.endAt), nextMidnight, atLocalHour(day, LAST_HOUR_END).getTime());
  if (!(end > start)) return null;
  const d = minutesAfterMidnight(new Date(start));
  // 21:00 reads as 21 × 60 even on a day whose clock skipped or repeated an hour.
  const f = end === atLocalHour(day, LAST_HOUR_END).getTime() ? LAST_HOUR_END * 60 : minutesAfterMidnight(new Date(end));
  const firstSlot = Math.floor((d - FIRST_HOUR * 60) / SLOT_MINUTES);
  const endSlot = Math.ceil((f - FIRST_HOUR * 60) / SLOT_MINUTES);
  return { hour: Math.floor(d / 60), rowStart: FIRST_SLOT_ROW + firstSlot, rowSpan: Math.max(1, endSlot - firstSlot) };
}

const endRow = (segment: { rowStart: number; rowSpan: number }) => segment.rowStart + segment.rowSpan;

/** Lowest free lane per segment, then the lane count over the segments each one overlaps. */
export function assignLanes<E extends ViewEvent>(
  segments: ReadonlyArray<Omit<EventSegment<E>, "laneIndex" | "laneCount">>,
): EventSegment<E>[] {
  const sorted = [...segments].sort((a, b) => a.rowStart - b.rowStart || endRow(a) - endRow(b));
  const laneEnds: number[] = [];
  const placed = sorted.map((segment) => {
    let lane = laneEnds.findIndex((end) => end <= segment.rowStart);
    if (lane === -1) {
      lane = laneEnds.length;
      laneEnds.push(0);
    }
    laneEnds[lane] = endRow(segment);
    return { ...segment, laneIndex: lane, laneCount: 1 };
  });
  return placed.map((segment) => {
    const overlapping = placed.filter((other) => other.rowStart < endRow(segment) && segment.rowStart < endRow(other));
    return { ...segment, laneCount: Math.max(1, ...overlapping.map((other) => other.laneIndex + 1)) };
  });
}

/** Every segment of the shown days, each day's lanes computed on their own. */
export function timeGridSegments<E extends ViewEvent>(events: readonly E[], days: readonly Date[]): EventSegment<E>[] {
  return days.flatMap((day, dayIndex) =>
    assignLanes(
      events.flatMap((event) => {
        const rows = segmentRows(event, day);
        return rows ? [{ event, dayIndex, ...rows }] : [];
      }),
    ),
  );
}

const clockFormat = new Intl.DateTimeFormat("de-DE", { timeZone: DISPLAY_TIME_ZONE, hour: "2-digit", minute: "2-digit" });

/** "HH:MM" of an instant in the display zone. */
export function clockText(instant: string | Date): string {
  return clockFormat.format(typeof instant === "string" ? new Date(instant) : instant);
}

export function eventColor(event: ViewEvent): string {
  return event.calendar.color ?? FALLBACK_EVENT_COLOR;
}
