// The timetable pages' reads of the core.
import { useQuery } from "@tanstack/react-query";
import { queryKeys } from "../../api/queryKeys";
import { useProfiles } from "../../auth/authQueries";
import { currentCoreClient } from "../../runtime/runtimeValues";

/** Every person's plans on a date, joined into one list. */
export function useAdminTimetables(date: string) {
  const profiles = useProfiles({ refetchOnMount: "always" });
  const ids = (profiles.data ?? []).map((profile) => profile.id);
  const plans = useQuery({
    queryKey: queryKeys.adminTimetables(date, ids),
    queryFn: async () => (await Promise.all(ids.map((id) => currentCoreClient().listTimetables(id, date)))).flat(),
    enabled: profiles.isSuccess,
  });
  return { profiles, plans };
}

export function useTimetableDetail(timetableId: string | undefined, date: string) {
  return useQuery({
    queryKey: queryKeys.timetable(timetableId ?? "", date),
    queryFn: () => currentCoreClient().getTimetable(timetableId ?? "", date),
    enabled: Boolean(timetableId),
  });
}

export function useTimetableSuggestions(owner: string, token: string | null, enabled = true) {
  return useQuery({
    queryKey: queryKeys.timetableSuggestions(owner),
    queryFn: () => currentCoreClient().getTimetableSuggestions({ sessionToken: token }),
    enabled,
  });
}

export function useUserTimetable(personId: string, date: string, token: string | null) {
  return useQuery({
    queryKey: queryKeys.userTimetable(personId, date),
    queryFn: () => currentCoreClient().getUserTimetable(personId, date, token),
    retry: false,
  });
}
