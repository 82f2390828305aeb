// The one gate of the parent area. It admits a parent session whose user
// holds one of the rights the route-prefix table asks for the current path.
//
// A page once admitted is not thrown away when the session ends under it (a
// 401 ends it at once): the guard keeps that page mounted, hidden behind the
// refusal, and offers the sign-in in place; after a refusal it opens the
// sign-in itself, above any dialog of the page, whose own backdrop would
// otherwise cover the offer. Signing in again shows the page with whatever
// was typed; leaving the path drops it.
import { useEffect, useRef, useState } from "react";
import { Outlet, useLocation } from "react-router";
import { useAuth } from "../../auth/authService";
import { usePermissions } from "../../session/permissionStore";
import { useSessionRefusals } from "../../session/sessionLoss";
import { isParentSession, useSessionStore } from "../../session/sessionStore";
import { AccessDenied } from "./AccessDenied";
import { ParentGuardContext } from "./parentGuardContext";
import { requiredPermissions } from "./routePermissions";

export type GuardDecision = "admitted" | "loading" | "denied";

export function PermissionsLoading() {
  return (
    <main className="flex min-h-full items-center justify-center p-6" aria-busy="true">
      <p data-testid="parent-permissions-loading" className="text-slate-600">
        Berechtigungen werden geladen …
      </p>
    </main>
  );
}

export function ParentGuard() {
  const { pathname } = useLocation();
  const parent = useSessionStore(isParentSession);
  const userId = useSessionStore((state) => state.sessionUserId);
  const permissions = usePermissions(parent ? userId : null);
  const { requestParentAuth } = useAuth();
  const [heldPath, setHeldPath] = useState<string | null>(null);

  const decision: GuardDecision = !parent
    ? "denied"
    : permissions.isLoading
      ? "loading"
      : permissions.hasAnyPermission(requiredPermissions(pathname))
        ? "admitted"
        : "denied";

  // Remembered during render, so the page stays in the same place of the
  // tree and keeps its state when the decision turns.
  if (decision === "admitted" && heldPath !== pathname) setHeldPath(pathname);
  if (decision !== "admitted" && heldPath !== null && heldPath !== pathname) setHeldPath(null);
  const keepPage = decision === "admitted" || heldPath === pathname;

  const refusals = useSessionRefusals((state) => state.count);
  const seenRefusals = useRef(refusals);
  useEffect(() => {
    if (refusals === seenRefusals.current) return;
    seenRefusals.current = refusals;
    if (keepPage && !parent) void requestParentAuth();
  }, [refusals, keepPage, parent, requestParentAuth]);

  return (
    <ParentGuardContext.Provider value={true}>
      {decision === "loading" && <PermissionsLoading />}
      {decision === "denied" && (
        <AccessDenied onSignIn={keepPage && !parent ? () => void requestParentAuth() : undefined} />
      )}
      <div hidden={decision !== "admitted"} data-testid={keepPage && decision !== "admitted" ? "parent-held-page" : undefined}>
        {keepPage && <Outlet />}
      </div>
    </ParentGuardContext.Provider>
  );
}
