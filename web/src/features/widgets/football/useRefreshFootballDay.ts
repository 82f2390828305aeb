import { useQueryClient } from "@tanstack/react-query";
import { queryKeys } from "../../../api/queryKeys";
import { useGuardedMutation } from "../../../lib/useGuardedMutation";
import { currentCoreClient } from "../../../runtime/runtimeValues";

/** Asks the core to fetch a date again; its answer replaces that date's cached match day. */
export function useRefreshFootballDay() {
  const queryClient = useQueryClient();
  return useGuardedMutation({
    mutationFn: (date: string) => currentCoreClient().refreshFootballMatches(date),
    onSuccess: (day, date) => {
      queryClient.setQueryData(queryKeys.footballMatches(date), day);
    },
  });
}
