// The rights of a signed-in person. "admin" stands for every key, with two
// exceptions the system page also makes: stopping and restarting the
// installation must be granted by name.
import type { PermissionKey } from "../contract.ts";
import { forbidden } from "../http/errors.ts";
import type { StoredUser } from "../store/state.ts";

const BY_NAME_ONLY: ReadonlySet<PermissionKey> = new Set(["admin.runtimeShutdown", "admin.runtimeRestart"]);

export function hasPermission(user: StoredUser, key: PermissionKey): boolean {
  if (user.permissions.includes(key)) return true;
  return !BY_NAME_ONLY.has(key) && user.permissions.includes("admin");
}

export function hasAnyPermission(user: StoredUser, keys: readonly PermissionKey[]): boolean {
  return keys.some((key) => hasPermission(user, key));
}

export function requireAnyPermission(user: StoredUser, ...keys: PermissionKey[]): void {
  if (!hasAnyPermission(user, keys)) throw forbidden(`Missing permission: ${keys.join(" or ")}`);
}

/** A person acting on their own record, or someone holding one of the keys. */
export function requireSelfOr(user: StoredUser, targetUserId: string, ...keys: PermissionKey[]): void {
  if (user.id !== targetUserId) requireAnyPermission(user, ...keys);
}
