import { LogOut, Repeat } from "lucide-react";
import { useNavigate } from "react-router";
import type { User } from "../contract";
import { useSessionStore } from "../session/sessionStore";
import { Button } from "../ui/Button";
import { cn } from "../ui/cn";
import { FRAME_PILL, FrameBarItem } from "../ui/PageFrame";
import { AdminAreaButton } from "./AdminAreaButton";
import { useProfiles, useUsers } from "./authQueries";
import { useNavDockStore } from "./navDockStore";

const ADMIN_AREA_KEYS: readonly string[] = ["admin", "profile.manage", "profile.pin.change", "task.create"];

/** A parent who may administer something: the button into the parent area is for them. */
export function mayOpenAdminArea(user: User | undefined): boolean {
  if (!user || user.role !== "PARENT") return false;
  return user.permissions.some((key) => ADMIN_AREA_KEYS.includes(key) || key.startsWith("admin."));
}

export function AccountBadge({ onSignOut }: { onSignOut(): void }) {
  const navigate = useNavigate();
  const { sessionToken, sessionUserId, sessionScope } = useSessionStore();
  const docked = useNavDockStore((state) => state.navDocked);
  const parent = sessionScope === "PARENT";
  const profiles = useProfiles();
  const users = useUsers(parent ? sessionToken : null);

  const name = profiles.data?.find((profile) => profile.id === sessionUserId)?.displayName;
  const label = name ? `${name} angemeldet` : "Angemeldet";
  const scopeWord = sessionScope === "SELF" ? "Profil" : "Elternteil";
  const showAdmin = parent && mayOpenAdminArea(users.data?.find((user) => user.id === sessionUserId));
  const compact = "px-3";

  return (
    <FrameBarItem>
      <div data-testid="account-login-badge" title={label} className={FRAME_PILL}>
        {docked ? (
          <span data-testid="account-badge-name" className="px-2 font-semibold">
            {name ?? scopeWord}
          </span>
        ) : (
          <span className="flex flex-col px-2 leading-tight">
            <span data-testid="account-badge-scope" className="text-xs text-slate-500">
              {scopeWord}
            </span>
            <span className="font-semibold">{label}</span>
          </span>
        )}
        {showAdmin && <AdminAreaButton className={cn("min-h-11", docked && compact)} />}
        {parent && (
          <Button
            variant="secondary"
            data-testid="account-switch-profile-button"
            aria-label="Profil wechseln"
            onClick={() => navigate("/")}
            className={cn("min-h-11", docked && compact)}
          >
            <Repeat aria-hidden="true" className="size-5" />
            {!docked && "Profil wechseln"}
          </Button>
        )}
        <Button data-testid="account-logout-button" aria-label="Abmelden" onClick={onSignOut} className={cn("min-h-11", docked && compact)}>
          <LogOut aria-hidden="true" className="size-5" />
          {!docked && "Abmelden"}
        </Button>
      </div>
    </FrameBarItem>
  );
}
