import { useQuery } from "@tanstack/react-query";
import { queryKeys } from "../../api/queryKeys";
import { currentCoreClient } from "../../runtime/runtimeValues";
import { addLocalDays, startOfLocalDay } from "./calendarModel";

/** The page's window: 45 days either side of the anchor's local date, independent of the mode. */
export function familyWindow(anchor: Date): { from: string; to: string } {
  const day = startOfLocalDay(anchor);
  return {
    from: addLocalDays(day, -45).toISOString(),
    to: new Date(addLocalDays(day, 46).getTime() - 1).toISOString(),
  };
}

export function useFamilyEvents(anchor: Date) {
  const { from, to } = familyWindow(anchor);
  return useQuery({
    queryKey: queryKeys.familyCalendarEvents(from, to),
    queryFn: () => currentCoreClient().listCalendarEvents({ from, to, familyOnly: true }),
  });
}

export function useCalendars(enabled: boolean) {
  return useQuery({
    queryKey: queryKeys.calendars(),
    queryFn: () => currentCoreClient().listCalendars(),
    enabled,
  });
}

export function useProfiles(enabled: boolean) {
  return useQuery({
    queryKey: queryKeys.profiles(),
    queryFn: () => currentCoreClient().listProfiles(),
    enabled,
  });
}
