// How the people list orders and describes the family.
import type { PermissionKey, User } from "../../contract";

const collator = new Intl.Collator("de-DE");

/** Parents before children; within a role by name, German collation. */
export function sortPeople(users: readonly User[]): User[] {
  const rank = (user: User) => (user.role === "PARENT" ? 0 : 1);
  return [...users].sort((a, b) => rank(a) - rank(b) || collator.compare(a.displayName, b.displayName));
}

export function isAdmin(user: Pick<User, "permissions">): boolean {
  return user.permissions.includes("admin");
}

export function adminCount(users: readonly User[]): number {
  return users.filter(isAdmin).length;
}

export function rightsLine(permissions: readonly PermissionKey[]): string {
  return permissions.length === 0 ? "Keine Rechte" : `Rechte: ${permissions.join(", ")}`;
}

/** The last admin cannot be deleted: somebody must stay in charge. */
export function deleteLocked(user: User, admins: number): boolean {
  return isAdmin(user) && admins <= 1;
}
