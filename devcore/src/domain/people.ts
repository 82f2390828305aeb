// People as the wire shows them: secrets stripped, stars counted.
import type { Profile, User, UserRole } from "../contract.ts";
import { conflict } from "../http/errors.ts";
import type { State, StoredUser } from "../store/state.ts";
import { nameKey } from "./names.ts";

export function userView(user: StoredUser): User {
  const { pinHash, ...rest } = user;
  return { ...rest, pinConfigured: pinHash !== null };
}

function starTotal(state: State, userId: string): number {
  return state.stars.filter((entry) => entry.userId === userId).reduce((sum, entry) => sum + entry.stars, 0);
}

export function profileView(state: State, user: StoredUser): Profile {
  return {
    id: user.id,
    displayName: user.displayName,
    role: user.role,
    avatar: user.avatar,
    color: user.color,
    active: user.active,
    starTotal: starTotal(state, user.id),
  };
}

export function activeUsers(state: State): StoredUser[] {
  return state.users.filter((user) => user.active);
}

/** Two active people of one name would be two alike tiles on the sign-in screen. */
export function requireFreeName(state: State, name: string, exceptUserId?: string): void {
  const taken = activeUsers(state).some((user) => user.id !== exceptUserId && nameKey(user.displayName) === nameKey(name));
  if (taken) throw conflict("USER_NAME_TAKEN", "Another person already has this name");
}

/**
 * A parent signs in only with a PIN: without one nobody could reach the
 * parent area as them, and only an admin could set it again. So a parent
 * is made with a PIN and keeps it.
 */
export function requireParentPin(role: UserRole, pin: string | null | undefined): void {
  if (role === "PARENT" && (pin === null || pin === undefined)) throw conflict("PARENT_PIN_REQUIRED", "A parent always keeps a PIN");
}
