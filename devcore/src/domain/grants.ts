// Who may hand out which rights. Nobody gives or takes a right they do not
// hold themselves, and only an admin makes or unmakes an admin, so managing
// people can never be a way to more rights than one has.
import { hasAnyPermission, requireAnyPermission } from "../auth/permissions.ts";
import type { PermissionKey } from "../contract.ts";
import { conflict, forbidden } from "../http/errors.ts";
import type { State, StoredUser } from "../store/state.ts";

const isAdmin = (user: StoredUser) => user.permissions.includes("admin");

/** An admin may grant every key; anybody else only the keys they hold, never "admin". */
export function mayGrant(actor: StoredUser, key: PermissionKey): boolean {
  if (isAdmin(actor)) return true;
  return key !== "admin" && actor.permissions.includes(key);
}

/** The keys that differ between two lists: those granted and those taken away. */
export function changedKeys(before: readonly PermissionKey[], after: readonly PermissionKey[]): PermissionKey[] {
  const added = after.filter((key) => !before.includes(key));
  const removed = before.filter((key) => !after.includes(key));
  return [...new Set([...added, ...removed])];
}

export function requireGrantable(actor: StoredUser, before: readonly PermissionKey[], after: readonly PermissionKey[]): void {
  const refused = changedKeys(before, after).filter((key) => !mayGrant(actor, key));
  if (refused.length > 0) throw forbidden(`Missing permission to grant or revoke: ${refused.join(", ")}`);
}

/**
 * Someone who may manage a person's record as a whole (their PIN included):
 * holding the right to manage people, and every right the person holds, so
 * that signing in as them would give nothing new.
 */
export function mayManagePerson(actor: StoredUser, person: StoredUser): boolean {
  if (!isAdmin(actor) && !actor.permissions.includes("admin.users.manage")) return false;
  return person.permissions.every((key) => mayGrant(actor, key));
}

/**
 * What opens a person's account (PIN, face, passkeys) is theirs to change
 * with the named key, and another person's only for someone who may manage
 * that person whole: otherwise it would be a way into rights one lacks.
 */
export function hasAccountRight(actor: StoredUser, person: StoredUser, ...ownKeys: PermissionKey[]): boolean {
  if (actor.id !== person.id) return mayManagePerson(actor, person);
  return ownKeys.length === 0 || hasAnyPermission(actor, ownKeys);
}

export function requireAccountRight(actor: StoredUser, person: StoredUser, ...ownKeys: PermissionKey[]): void {
  if (!hasAccountRight(actor, person, ...ownKeys)) {
    throw forbidden(actor.id === person.id ? `Missing permission: ${ownKeys.join(" or ")}` : "Missing permission to manage this person");
  }
}

/** Only active people count: a deleted admin keeps nobody in charge. */
export function activeAdminCount(state: State): number {
  return state.users.filter((user) => user.active && isAdmin(user)).length;
}

/** Refuses a change that would leave the family without an active admin. */
export function requireAdminRemains(state: State, person: StoredUser, stillAdmin: boolean): void {
  if (person.active && isAdmin(person) && !stillAdmin && activeAdminCount(state) <= 1) {
    throw conflict("LAST_ADMIN", "The last admin keeps the admin right");
  }
}

/** One's own looks take "profile.manage"; another person's, managing people. */
export function requireAppearanceRight(actor: StoredUser, person: StoredUser): void {
  if (actor.id === person.id) requireAnyPermission(actor, "admin.users.manage", "profile.manage");
  else requireAnyPermission(actor, "admin.users.manage");
}
