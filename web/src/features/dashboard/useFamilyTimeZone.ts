// The family's time zone, for widgets whose clock times must match the rest
// of the dashboard whatever zone the device itself is set to.
import { useQuery } from "@tanstack/react-query";
import { queryKeys } from "../../api/queryKeys";
import { currentCoreClient } from "../../runtime/runtimeValues";

/** Until the family is known, and for a family without a zone. */
export const FALLBACK_FAMILY_TIME_ZONE = "Europe/Berlin";

export function useFamilyTimeZone(): string {
  const setup = useQuery({ queryKey: queryKeys.setupRoot(), queryFn: () => currentCoreClient().setupStatus() });
  return setup.data?.family?.timezone || FALLBACK_FAMILY_TIME_ZONE;
}
