// People as the wire shows them: secrets stripped, stars counted.
import type { Profile, User } from "../contract.ts";
import type { State, StoredUser } from "../store/state.ts";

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
