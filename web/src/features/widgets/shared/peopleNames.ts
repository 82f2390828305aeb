// User ids shown as people's names in the task widgets.
import type { Profile } from "../../../contract";

export const UNKNOWN_PERSON = "Unbekannt";
export const NOBODY = "Niemand";

/** "Ben, Lena"; an id without a profile reads "Unbekannt", an empty list "Niemand". */
export function namesOf(ids: readonly string[], profiles: readonly Pick<Profile, "id" | "displayName">[]): string {
  if (ids.length === 0) return NOBODY;
  return ids.map((id) => profiles.find((profile) => profile.id === id)?.displayName ?? UNKNOWN_PERSON).join(", ");
}
