// Pure rules of the profile page: its colours, who may change what, and the
// "Morgen" preview.
import type { PersonalDashboard, SessionScope } from "../../contract";

export const DEFAULT_PROFILE_TIMEOUT_SECONDS = 60;

/** "#rrggbb" whose relative luminance lies below 0.45; anything else counts as light. */
export function isDarkBackground(color: string | null | undefined): boolean {
  const match = color?.match(/^#([0-9a-fA-F]{2})([0-9a-fA-F]{2})([0-9a-fA-F]{2})$/);
  if (!match) return false;
  const [red, green, blue] = match.slice(1).map((part) => parseInt(part, 16));
  return (0.2126 * red + 0.7152 * green + 0.0722 * blue) / 255 < 0.45;
}

export interface ProfileRightsInput {
  profileId: string;
  sessionScope: SessionScope | null;
  sessionUserId: string | null;
  has(key: "profile.manage" | "profile.pin.change"): boolean;
}

/** A parent acts for everyone, a person signed in for themselves; the keys are the session user's. */
export function profileRights({ profileId, sessionScope, sessionUserId, has }: ProfileRightsInput) {
  const mayAct = sessionScope === "PARENT" || (sessionScope === "SELF" && sessionUserId === profileId);
  const mayEditPresentation = mayAct && has("profile.manage");
  const mayChangePin = mayAct && has("profile.pin.change");
  return { mayEditPresentation, mayChangePin, showProfileButton: mayEditPresentation || mayChangePin };
}

/** Tomorrow's tasks with a due time and routines with a schedule. */
export function tomorrowItems(tomorrow: PersonalDashboard["tomorrow"]) {
  return {
    tasks: tomorrow.tasks.filter((task) => Boolean(task.dueAt)),
    routines: tomorrow.routines.filter((routine) => Boolean(routine.scheduledFor)),
  };
}
