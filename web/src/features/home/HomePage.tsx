// The kiosk home at "/": start-up and error cards, the first-run set-up, or
// the clock, the profile cards, the family dashboard and "Heute".
import { Lock } from "lucide-react";
import { useState } from "react";
import { useNavigate } from "react-router";
import { currentCoreClient } from "../../runtime/runtimeValues";
import { useSessionStore } from "../../session/sessionStore";
import { Button } from "../../ui/Button";
import { Card } from "../../ui/Card";
import { lazyNamed, useLazyReady } from "../../lib/lazyNamed";
import { lastAnswer } from "../../lib/lastAnswer";
import { useAfterPaint } from "../../lib/useAfterPaint";
import { useAvatarsReady } from "../avatar/useAvatarsReady";
import type { DashboardGridProps } from "../dashboard/DashboardGrid";
import { DashboardSkeleton } from "../dashboard/DashboardSkeleton";
import { HomeClock } from "./HomeClock";
import {
  useFamilyDashboardQuery,
  useHealthQuery,
  useHomeProfilesQuery,
  useSessionDashboardQuery,
  useSetupQuery,
} from "./homeQueries";
import { connectivityText, sortProfiles, startupFailureReason, type HealthState } from "./homeTexts";
import { HomeToolbar } from "./HomeToolbar";
import { ProfileCards } from "./ProfileCards";
import type { SetupFormProps } from "./SetupForm";
import { TodayCard } from "./TodayCard";
import { useMidnightRefresh } from "./useMidnightRefresh";
import { useRecognizedProfile } from "./useRecognizedProfile";

// Only the first run shows the set-up form.
const SetupForm = lazyNamed<SetupFormProps, typeof import("./SetupForm")>(() => import("./SetupForm"), "SetupForm");

// Cards first: the grid's code follows them.
const DashboardGrid = lazyNamed<DashboardGridProps, typeof import("../dashboard/DashboardGrid")>(
  () => import("../dashboard/DashboardGrid"),
  "DashboardGrid",
);

const FAMILY_SCOPE = { type: "FAMILY" } as const;
const PARENT_REDIRECT = "/parents?redirect=%2F";

function StartupCard() {
  return (
    <main className="flex min-h-full items-center justify-center p-6">
      <Card data-testid="home-startup-card" aria-busy="true" className="text-center">
        <p className="text-xl font-semibold text-slate-700">Tovena wird gestartet...</p>
      </Card>
    </main>
  );
}

function StartupErrorCard({ reason, onRetry }: { reason: string; onRetry(): void }) {
  return (
    <main className="flex min-h-full items-center justify-center p-6">
      <Card data-testid="home-startup-error" role="alert" className="max-w-xl border-red-200 bg-red-50">
        <p className="text-xl font-bold text-red-800">Tovena konnte nicht gestartet werden.</p>
        <p data-testid="home-startup-error-reason" className="mt-2 text-red-700">
          {reason}
        </p>
        <Button className="mt-4" onClick={onRetry}>
          Erneut versuchen
        </Button>
      </Card>
    </main>
  );
}

function FamilyHome({ health, timeZone, locale }: { health: HealthState; timeZone: string; locale: string }) {
  const navigate = useNavigate();
  const sessionToken = useSessionStore((state) => state.sessionToken);
  const sessionUserId = useSessionStore((state) => state.sessionUserId);
  const profilesQuery = useHomeProfilesQuery(true);
  const dashboard = useFamilyDashboardQuery(true);
  const sessionDashboard = useSessionDashboardQuery(sessionToken, sessionUserId);
  const recognized = useRecognizedProfile();
  const profiles = sortProfiles(profilesQuery.data ?? dashboard.data?.profiles ?? []);
  const figuresReady = useAvatarsReady(profiles.map((profile) => profile.avatar));
  // The grid's code is asked for once the cards are on screen, so that neither
  // its load nor the dashboard's drawing delays the cards' first frame.
  const cardsShown = useAfterPaint(!profilesQuery.isLoading && figuresReady);
  const gridReady = useLazyReady(DashboardGrid, cardsShown);
  const signedInUser = sessionToken && sessionDashboard.data ? sessionDashboard.data.user : null;

  return (
    <main className="mx-auto flex min-h-full max-w-7xl flex-col gap-6 px-4 pt-4 pb-10 sm:px-6">
      <HomeToolbar health={health} signedInUser={signedInUser} />
      <header className="flex flex-col gap-6">
        <HomeClock timeZone={timeZone} locale={locale} />
      </header>
      <ProfileCards profiles={profiles} loading={profilesQuery.isLoading} figuresReady={figuresReady} recognizedProfileId={recognized} />
      {(dashboard.isLoading || (dashboard.data && !gridReady)) && <DashboardSkeleton label="Family Home wird geladen ..." />}
      {dashboard.isError && (
        <Card data-testid="home-dashboard-error" role="alert" className="border-red-200 bg-red-50">
          <p className="font-semibold text-red-800">Family Home konnte nicht geladen werden.</p>
          <Button className="mt-3" onClick={() => void dashboard.refetch()}>
            Erneut versuchen
          </Button>
        </Card>
      )}
      {dashboard.data && gridReady && (
        <>
          <DashboardGrid
            scope={FAMILY_SCOPE}
            widgets={dashboard.data.widgets ?? []}
            sessionToken={sessionToken}
            showHomeInAnchorNav
            onRequireParent={() => navigate(PARENT_REDIRECT)}
          />
          <TodayCard dashboard={dashboard.data} profileCount={profiles.length} />
        </>
      )}
      <footer className="flex justify-center pt-4">
        <Button variant="ghost" data-testid="parent-mode-footer-button" onClick={() => navigate("/parents")}>
          <Lock aria-hidden="true" className="size-5" />
          Elternbereich
        </Button>
      </footer>
    </main>
  );
}

export function HomePage() {
  const [attempt, setAttempt] = useState(0);
  const setup = useSetupQuery(attempt);
  const healthQuery = useHealthQuery();
  const health: HealthState = lastAnswer(healthQuery);
  const family = setup.data?.family ?? null;
  useMidnightRefresh(family ? family.timezone || "Europe/Berlin" : null, family);
  const setupFormReady = useLazyReady(SetupForm, setup.isSuccess && setup.data.hasFamily !== true);

  if (setup.isPending) return <StartupCard />;
  if (setup.isError) {
    return (
      <StartupErrorCard
        reason={startupFailureReason(setup.error, currentCoreClient().baseUrl)}
        onRetry={() => setAttempt((count) => count + 1)}
      />
    );
  }
  if (setup.data.hasFamily !== true) return setupFormReady ? <SetupForm connectivity={connectivityText(health)} /> : <StartupCard />;
  return <FamilyHome health={health} timeZone={family?.timezone || "Europe/Berlin"} locale={family?.locale || "de-DE"} />;
}
