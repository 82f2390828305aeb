// The parent home: the sign-in for somebody without a parent session, the
// tiles of the areas a signed-in parent may use, and the way out.
import { LogOut } from "lucide-react";
import { Link, useNavigate, useSearchParams } from "react-router";
import { SignInForm } from "../../auth/SignInForm";
import { currentCoreClient } from "../../runtime/runtimeValues";
import { signOut } from "../../auth/signOut";
import { usePermissions, type UserPermissions } from "../../session/permissionStore";
import { useSessionStore } from "../../session/sessionStore";
import { Button } from "../../ui/Button";
import { Card } from "../../ui/Card";
import { cn } from "../../ui/cn";
import { AccessDenied } from "./AccessDenied";
import { ParentBackLink } from "./ParentBackLink";
import { ParentPage } from "./ParentPage";
import { PARENT_HOME_TILES, TONE_BADGE } from "./parentHomeTiles";
import { isGuardedPath, requiredPermissions } from "./routePermissions";
import { safeRedirectTarget, targetPath } from "./signInRedirect";

/** The tiles a parent may use, in the table's order; none while the rights load. */
export function visibleTiles(permissions: Pick<UserPermissions, "isLoading" | "hasAnyPermission">) {
  if (permissions.isLoading) return [];
  return PARENT_HOME_TILES.filter((tile) => permissions.hasAnyPermission(tile.permissions));
}

function ParentTiles({ permissions }: { permissions: UserPermissions }) {
  const navigate = useNavigate();
  const leave = () => {
    signOut();
    navigate("/");
  };
  return (
    <ParentPage>
      <header className="flex items-center justify-between gap-4">
        <ParentBackLink to="/" />
        <Button variant="secondary" data-testid="parent-logout-button" onClick={leave}>
          <LogOut aria-hidden="true" className="size-5" />
          Verlassen
        </Button>
      </header>
      <h1 className="text-3xl font-bold">Elternmodus</h1>
      <nav aria-label="Elternbereich" className="grid grid-cols-1 gap-4 sm:grid-cols-2 lg:grid-cols-3">
        {visibleTiles(permissions).map((tile) => (
          <Link
            key={tile.testId}
            to={tile.to}
            data-testid={tile.testId}
            className="flex items-center gap-4 rounded-3xl border border-slate-200 bg-white p-5 shadow-sm transition hover:shadow-md"
          >
            <span className={cn("flex size-14 shrink-0 items-center justify-center rounded-2xl", TONE_BADGE[tile.tone])}>
              <tile.icon aria-hidden="true" className="size-7" />
            </span>
            <span className="flex flex-col">
              <span className="text-lg font-bold">{tile.title}</span>
              <span className="text-sm text-slate-600">{tile.description}</span>
            </span>
          </Link>
        ))}
      </nav>
    </ParentPage>
  );
}

function ParentSignIn({ onAuthenticated }: { onAuthenticated(): void }) {
  return (
    <ParentPage wide={false}>
      <header>
        <ParentBackLink to="/" />
      </header>
      <h1 className="text-3xl font-bold">Elternmodus</h1>
      <Card data-testid="parent-sign-in-card">
        <SignInForm onAuthenticated={onAuthenticated} />
      </Card>
    </ParentPage>
  );
}

export function ParentHomePage() {
  const token = useSessionStore((state) => state.sessionToken);
  const scope = useSessionStore((state) => state.sessionScope);
  const userId = useSessionStore((state) => state.sessionUserId);
  const parent = Boolean(token) && scope === "PARENT";
  const permissions = usePermissions(parent ? userId : null);
  const [params] = useSearchParams();
  const navigate = useNavigate();
  const target = safeRedirectTarget(params.get("redirect"));

  if (token && !parent) return <AccessDenied offerLogin={false} />;

  // A parent who was refused a page and came here to sign in as somebody
  // else gets the sign-in, not tiles that would forget where they wanted to go.
  // Only a guarded page they may not open counts: the home page and the
  // profiles are open to every parent.
  const refusedTarget =
    parent &&
    target !== undefined &&
    isGuardedPath(targetPath(target)) &&
    !permissions.isLoading &&
    !permissions.hasAnyPermission(requiredPermissions(targetPath(target)));
  if (parent && !refusedTarget) return <ParentTiles permissions={permissions} />;

  return (
    <ParentSignIn
      onAuthenticated={() => {
        // Signing in as somebody else ends the session that was refused.
        const current = useSessionStore.getState().sessionToken;
        if (token && token !== current) currentCoreClient().logoutSession(token).catch(() => undefined);
        if (target) navigate(target, { replace: true });
      }}
    />
  );
}
