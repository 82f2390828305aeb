// One person's page: greeting, appearance and PIN, the timetable button, the
// personal dashboard and "Morgen". It returns home by itself after a while
// without a touch.
import { ArrowLeft, CalendarRange, Palette } from "lucide-react";
import { useCallback, useState } from "react";
import { useNavigate, useParams } from "react-router";
import { readableTextOn } from "../../lib/contrast";
import { usePermissions } from "../../session/permissionStore";
import { useSessionStore } from "../../session/sessionStore";
import { Button } from "../../ui/Button";
import { Card } from "../../ui/Card";
import { cn } from "../../ui/cn";
import { DEFAULT_PAGE_BACKGROUND, usePageBackground } from "../../ui/PageFrame";
import { AvatarView } from "../avatar/AvatarView";
import { DashboardGrid } from "../dashboard/DashboardGrid";
import { DashboardSkeleton } from "../dashboard/DashboardSkeleton";
import { useMidnightRefresh } from "../home/useMidnightRefresh";
import { ProfileEditorCard } from "./ProfileEditorCard";
import {
  useFamilySettingsQuery,
  useProfileTimetablesQuery,
  useSetupStatusQuery,
  useUserDashboardQuery,
} from "./profileQueries";
import { DEFAULT_PROFILE_TIMEOUT_SECONDS, isDarkBackground, profileRights } from "./profileRules";
import { TomorrowCard } from "./TomorrowCard";
import { useInactivityReturn } from "./useInactivityReturn";

export function ProfilePage() {
  const { id } = useParams();
  const navigate = useNavigate();
  const [editorOpen, setEditorOpen] = useState(false);
  const dashboard = useUserDashboardQuery(id);
  const familySettings = useFamilySettingsQuery();
  const setup = useSetupStatusQuery();
  const timetables = useProfileTimetablesQuery(id);
  const { sessionToken, sessionUserId, sessionScope } = useSessionStore();
  const permissions = usePermissions(sessionScope ? sessionUserId : null);

  const timeout = familySettings.data?.summary.profileTimeoutSeconds ?? DEFAULT_PROFILE_TIMEOUT_SECONDS;
  const goHome = useCallback(() => navigate("/"), [navigate]);
  useInactivityReturn(timeout, goHome, id);
  useMidnightRefresh(setup.data?.family?.timezone ?? null, dashboard.dataUpdatedAt);

  const user = dashboard.data?.user;
  const rights = profileRights({
    profileId: id ?? "",
    sessionScope,
    sessionUserId,
    has: (key) => permissions.hasPermission(key),
  });
  const background = user?.backgroundColor ?? DEFAULT_PAGE_BACKGROUND;
  usePageBackground(background);
  const dark = isDarkBackground(user?.backgroundColor);
  const accent = user?.color ?? "#0f172a";
  const hasTimetable = (timetables.data ?? []).some((summary) => summary.timetable.active);

  return (
    <main
      data-testid="profile-page"
      data-dark={dark ? "true" : "false"}
      className={cn("min-h-full", dark ? "text-slate-50" : "text-slate-900")}
    >
      <div className="mx-auto flex max-w-7xl flex-col gap-6 px-4 pt-4 pb-10 sm:px-6">
        <div className="flex flex-wrap items-center gap-3">
          <Button variant="secondary" data-testid="parent-back-button" onClick={goHome}>
            <ArrowLeft aria-hidden="true" className="size-5" />
            Zurück zur Familie
          </Button>
          {rights.showProfileButton && user && (
            <Button
              data-testid="profile-presentation-button"
              aria-label="Profil bearbeiten"
              onClick={() => setEditorOpen((open) => !open)}
              style={{ backgroundColor: accent, color: readableTextOn(accent) }}
            >
              <Palette aria-hidden="true" className="size-5" />
              Profil
            </Button>
          )}
        </div>

        {dashboard.isLoading && (
          <>
            <div className="flex animate-pulse items-center gap-4">
              <div className="size-20 rounded-3xl bg-slate-200" />
              <div className="h-10 w-72 rounded-xl bg-slate-200" />
            </div>
            <DashboardSkeleton label="Dein persönliches Dashboard wird geladen ..." />
          </>
        )}

        {!dashboard.isLoading && (
          <>
            <header className="flex items-center gap-5">
              <div data-testid="profile-header-avatar" className="size-20 shrink-0 overflow-hidden rounded-3xl p-1" style={{ backgroundColor: accent }}>
                <AvatarView value={user?.avatar} uid={`profile-header-${user?.id ?? "unknown"}`} />
              </div>
              <div>
                <h1 data-testid="profile-heading" className="text-4xl font-bold tracking-tight">
                  {dashboard.data?.greeting ?? "Hallo"}, {user?.displayName ?? "Profil"}
                </h1>
                <p className={cn("mt-1 text-lg", dark ? "text-slate-300" : "text-slate-600")}>Schön, dass du da bist.</p>
              </div>
            </header>

            {editorOpen && user && (
              <ProfileEditorCard
                user={user}
                mayEditPresentation={rights.mayEditPresentation}
                mayChangePin={rights.mayChangePin}
                onClose={() => setEditorOpen(false)}
              />
            )}

            {hasTimetable && id && (
              <div>
                <Button
                  data-testid="profile-timetable-button"
                  onClick={() => navigate(`/profile/${encodeURIComponent(id)}/timetable`)}
                  style={{ backgroundColor: accent, color: readableTextOn(accent) }}
                >
                  <CalendarRange aria-hidden="true" className="size-5" />
                  Stundenplan
                </Button>
              </div>
            )}

            {dashboard.isError && (
              <Card role="alert" data-testid="profile-dashboard-error" className="border-red-200 bg-red-50 text-slate-900">
                <p className="font-semibold text-red-800">Dein Dashboard konnte nicht geladen werden.</p>
                <Button className="mt-3" onClick={() => void dashboard.refetch()}>
                  Erneut versuchen
                </Button>
              </Card>
            )}

            {id && dashboard.data && (
              <DashboardGrid
                scope={{ type: "USER", userId: id }}
                widgets={dashboard.data.widgets ?? []}
                sessionToken={sessionToken}
                actorUserId={id}
              />
            )}

            {dashboard.data && <TomorrowCard tomorrow={dashboard.data.tomorrow} />}
          </>
        )}
      </div>
    </main>
  );
}
