import type { CalendarEvent } from "../../contract";
import { addDaysToDateKey, zoneDateKey } from "../../lib/dateKeys";
import { DISPLAY_TIME_ZONE } from "./calendarModel";

const dateFormat = new Intl.DateTimeFormat("de-DE", { timeZone: DISPLAY_TIME_ZONE, day: "2-digit", month: "2-digit", year: "numeric" });
const timeFormat = new Intl.DateTimeFormat("de-DE", { timeZone: DISPLAY_TIME_ZONE, hour: "2-digit", minute: "2-digit" });

const keyText = (key: string) => key.split("-").reverse().join(".");

/** First and last day of an all-day event as keys; the stored end is exclusive. */
export function allDayDays(event: Pick<CalendarEvent, "startAt" | "endAt">): [string, string] {
  const first = event.startAt.slice(0, 10);
  const end = event.endAt.slice(0, 10);
  return [first, end > first ? addDaysToDateKey(end, -1) : first];
}

type TimeFields = Pick<CalendarEvent, "startAt" | "endAt" | "allDay">;

/** "DD.MM.YYYY HH:MM - HH:MM" and its longer forms, clock times in Berlin. */
export function eventTimeText(event: TimeFields, options: { startOnlyWithinDay?: boolean } = {}): string {
  if (event.allDay) {
    const [first, last] = allDayDays(event);
    return first === last ? keyText(first) : `${keyText(first)} - ${keyText(last)}`;
  }
  const start = new Date(event.startAt);
  const end = new Date(event.endAt);
  const startText = `${dateFormat.format(start)} ${timeFormat.format(start)}`;
  const sameDay =
    zoneDateKey(start, DISPLAY_TIME_ZONE) === zoneDateKey(end, DISPLAY_TIME_ZONE) && end.getTime() - start.getTime() < 86_400_000;
  if (sameDay && options.startOnlyWithinDay) return startText;
  return sameDay ? `${startText} - ${timeFormat.format(end)}` : `${startText} - ${dateFormat.format(end)} ${timeFormat.format(end)}`;
}
