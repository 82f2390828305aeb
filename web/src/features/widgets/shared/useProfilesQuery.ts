// The family's profiles, for turning user ids into names. Fetched again on
// every mount, so a renamed person shows with the new name at once.
import { useQuery } from "@tanstack/react-query";
import { queryKeys } from "../../../api/queryKeys";
import type { Profile } from "../../../contract";
import { currentCoreClient } from "../../../runtime/runtimeValues";

const NO_PROFILES: Profile[] = [];

export function useProfilesQuery(): Profile[] {
  const query = useQuery({
    queryKey: queryKeys.profiles(),
    queryFn: () => currentCoreClient().listProfiles(),
    refetchOnMount: "always",
  });
  return query.data ?? NO_PROFILES;
}
