import type { PermissionKey } from "../../contract";
import { usePermissions, usePermissionStore } from "../../session/permissionStore";
import { useSessionStore } from "../../session/sessionStore";

const NONE: readonly PermissionKey[] = [];

/** The signed-in person and their cached rights (the guard has fetched them). */
export function useSessionRights() {
  const userId = useSessionStore((state) => state.sessionUserId);
  const checks = usePermissions(userId);
  const keys = usePermissionStore((state) => (userId ? state.permissions[userId] : undefined)) ?? NONE;
  return { userId, keys, ...checks };
}
