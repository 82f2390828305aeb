// The family's time zone, for widgets whose clock times must match the rest
// of the dashboard whatever zone the device itself is set to.
import { useSetupStatusQuery } from "../profile/profileQueries";

/** Until the family is known, and for a family without a zone. */
const FALLBACK_FAMILY_TIME_ZONE = "Europe/Berlin";

export function useFamilyTimeZone(): string {
  return useSetupStatusQuery().data?.family?.timezone || FALLBACK_FAMILY_TIME_ZONE;
}
