// Who may edit a dashboard. Only the presence and scope of a session and the
// subject's permission keys count; the core refuses whatever slips through.
import type { DashboardScope } from "../../contract";

export interface EditRightInput {
  scope: DashboardScope;
  parentSession: boolean;
  sessionUserId: string | null;
  actorUserId: string | null;
  subjectHas(key: "dashboard.editFamily" | "dashboard.editOwn"): boolean;
}

/**
 * A personal dashboard is editable by its own person: the one signed in, or,
 * with nobody signed in, the person whose page this is (who is then asked to
 * sign in). Another person's session never edits it, unless it is a parent's.
 */
export function mayEditDashboard({ scope, parentSession, sessionUserId, actorUserId, subjectHas }: EditRightInput): boolean {
  if (parentSession) return true;
  if (scope.type === "FAMILY") return subjectHas("dashboard.editFamily");
  const actingPerson = sessionUserId ?? actorUserId;
  return actingPerson === scope.userId && subjectHas("dashboard.editOwn");
}

/** Whose permissions decide: the session user, else the page's person, else the scope's person. */
export function permissionSubject(scope: DashboardScope, sessionUserId: string | null, actorUserId: string | null): string | null {
  return sessionUserId ?? actorUserId ?? (scope.type === "USER" ? scope.userId : null);
}
