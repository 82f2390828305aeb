// Which rights open which administration route. The guard and the parent
// home's tiles read the same table, so a tile is shown exactly when the guard
// would admit its target.
import type { PermissionKey } from "../../contract";

export interface RoutePermissionRule {
  /** A route path without a trailing slash. */
  prefix: string;
  /** Any one of them suffices. */
  permissions: readonly PermissionKey[];
}

export const PEOPLE_GROUP: readonly PermissionKey[] = ["admin", "admin.users.manage", "admin.users.delete"];
export const RUNTIME_GROUP: readonly PermissionKey[] = ["admin", "admin.runtimeShutdown", "admin.runtimeRestart"];

/** Checked in this order; the first rule that matches decides. */
export const ROUTE_PERMISSION_RULES: readonly RoutePermissionRule[] = [
  { prefix: "/parents/tasks", permissions: ["admin.task", "admin"] },
  { prefix: "/parents/routines", permissions: ["admin.routines", "admin"] },
  { prefix: "/parents/people", permissions: PEOPLE_GROUP },
  { prefix: "/parents/integrations", permissions: ["admin.integrations", "admin"] },
  { prefix: "/parents/audit", permissions: ["admin.audit", "admin"] },
  { prefix: "/parent/calendars", permissions: ["admin.calendar", "admin"] },
  { prefix: "/parent/timetables", permissions: ["admin.timetables", "admin"] },
  { prefix: "/parent/profiles", permissions: PEOPLE_GROUP },
  { prefix: "/parent/settings/system", permissions: RUNTIME_GROUP },
  { prefix: "/parent/settings/backup", permissions: RUNTIME_GROUP },
  { prefix: "/parent/settings/hardware", permissions: ["admin.hardware", "admin"] },
  { prefix: "/parent/settings/logs", permissions: ["admin.systemLogs", "admin"] },
];

const ADMIN_ONLY: readonly PermissionKey[] = ["admin"];

/** A prefix matches itself and what lies below it, never a longer name ("/parents/tasksx"). */
export function matchesPrefix(path: string, prefix: string): boolean {
  return path === prefix || path.startsWith(`${prefix}/`);
}

/** The rights a path asks for; a path that no rule names asks for "admin". */
export function requiredPermissions(path: string): readonly PermissionKey[] {
  return ROUTE_PERMISSION_RULES.find((rule) => matchesPrefix(path, rule.prefix))?.permissions ?? ADMIN_ONLY;
}

/** Whether a path lies behind the parent guard; the kiosk's other pages are open to every parent. */
export function isGuardedPath(path: string): boolean {
  return path.startsWith("/parents/") || path.startsWith("/parent/");
}
