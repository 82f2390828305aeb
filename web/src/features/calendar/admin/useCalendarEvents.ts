import { useQuery } from "@tanstack/react-query";
import { queryKeys } from "../../../api/queryKeys";
import type { CalendarEvent, CalendarViewMode } from "../../../contract";
import { currentCoreClient } from "../../../runtime/runtimeValues";
import { addLocalDays, mondayOnOrBefore, startOfLocalDay } from "../calendarModel";

const byStart = (events: CalendarEvent[]) => [...events].sort((a, b) => Date.parse(a.startAt) - Date.parse(b.startAt));

/** The shown range of the calendar view: a day, a week, or the 42 days of the month grid. */
export function viewRange(mode: CalendarViewMode, anchor: Date): { from: string; to: string } {
  const endBefore = (day: Date) => new Date(day.getTime() - 1).toISOString();
  if (mode === "DAY") {
    const day = startOfLocalDay(anchor);
    return { from: day.toISOString(), to: endBefore(addLocalDays(day, 1)) };
  }
  if (mode === "WEEK") {
    const monday = mondayOnOrBefore(anchor);
    return { from: monday.toISOString(), to: endBefore(addLocalDays(monday, 7)) };
  }
  const first = mondayOnOrBefore(new Date(anchor.getFullYear(), anchor.getMonth(), 1));
  return { from: first.toISOString(), to: endBefore(addLocalDays(first, 42)) };
}

/** From today's local midnight to the same date a year on, 23:59:59.999; fixed when the page opens. */
export function listRange(now: Date): { from: string; to: string } {
  const today = startOfLocalDay(now);
  const yearOn = new Date(today.getFullYear() + 1, today.getMonth(), today.getDate(), 23, 59, 59, 999);
  return { from: today.toISOString(), to: yearOn.toISOString() };
}

export function useCalendarEntryList(calendarId: string, range: { from: string; to: string }) {
  return useQuery({
    queryKey: queryKeys.calendarEventsOf(calendarId, "LIST", range.from, range.to),
    queryFn: async () =>
      byStart(await currentCoreClient().listCalendarEvents({ ...range, calendarId, dedupeRecurring: true, limit: 100 })),
  });
}

export function useCalendarViewEvents(calendarId: string, mode: CalendarViewMode, anchor: Date, enabled: boolean) {
  const range = viewRange(mode, anchor);
  return useQuery({
    queryKey: queryKeys.calendarEventsOf(calendarId, mode, range.from, range.to),
    queryFn: async () => byStart(await currentCoreClient().listCalendarEvents({ ...range, calendarId })),
    enabled,
  });
}
