// Time labels of the agenda widget: Berlin time for timed events, plain
// dates for all-day events (their stored end is exclusive).
import type { CalendarEvent } from "../../../contract";
import { allDayDays } from "../../calendar/eventTimeText";
import { DISPLAY_TIME_ZONE } from "../../calendar/calendarModel";

const dayFormat = new Intl.DateTimeFormat("de-DE", { timeZone: DISPLAY_TIME_ZONE, weekday: "short", day: "2-digit", month: "2-digit" });
const clockFormat = new Intl.DateTimeFormat("de-DE", { timeZone: DISPLAY_TIME_ZONE, hour: "2-digit", minute: "2-digit" });
// A date key names a day, not an instant: read it at noon UTC and print it in UTC.
const keyFormat = new Intl.DateTimeFormat("de-DE", { timeZone: "UTC", weekday: "short", day: "2-digit", month: "2-digit" });

const keyText = (key: string) => keyFormat.format(new Date(`${key}T12:00:00.000Z`));

export function agendaTimeLabel(event: Pick<CalendarEvent, "startAt" | "endAt" | "allDay">): string {
  if (event.allDay) {
    const [first, last] = allDayDays(event);
    return first === last ? keyText(first) : `${keyText(first)} - ${keyText(last)}`;
  }
  const start = new Date(event.startAt);
  return `${dayFormat.format(start)}, ${clockFormat.format(start)}`;
}
