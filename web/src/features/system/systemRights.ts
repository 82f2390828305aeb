// What the system page lets a parent do, from the permissions of the session
// user's record. Restart and shutdown must be granted by name: "admin" alone
// does not grant them here.
import type { User } from "../../contract";

export interface SystemRights {
  backup: boolean;
  update: boolean;
  sync: boolean;
  runtimeShutdown: boolean;
  runtimeRestart: boolean;
}

export const NO_SYSTEM_RIGHTS: SystemRights = {
  backup: false,
  update: false,
  sync: false,
  runtimeShutdown: false,
  runtimeRestart: false,
};

export function systemRights(users: readonly User[] | undefined, sessionUserId: string | null): SystemRights {
  const user = users?.find((candidate) => candidate.id === sessionUserId);
  if (!user) return NO_SYSTEM_RIGHTS;
  const held = new Set<string>(user.permissions);
  const withAdmin = (key: string) => held.has("admin") || held.has(key);
  return {
    backup: withAdmin("admin.backup"),
    update: withAdmin("admin.update"),
    sync: withAdmin("admin.sync"),
    runtimeShutdown: held.has("admin.runtimeShutdown"),
    runtimeRestart: held.has("admin.runtimeRestart"),
  };
}
