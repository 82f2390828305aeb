import { Suspense } from "react";
import { Navigate, Route, Routes } from "react-router";
import { accessRoutes } from "../features/access/routes";
import { calendarAdminRoutes, calendarRoutes } from "../features/calendar/routes";
import { homeRoutes } from "../features/home/routes";
import { integrationRoutes } from "../features/integrations/routes";
import { ParentGuard } from "../features/parent/ParentGuard";
import { parentHomeRoutes } from "../features/parent/routes";
import { peopleRoutes } from "../features/people/routes";
import { profileRoutes } from "../features/profile/routes";
import { routineRoutes } from "../features/routines/routes";
import { systemRoutes } from "../features/system/routes";
import { taskRoutes } from "../features/tasks/routes";
import { personTimetableRoutes, timetableAdminRoutes } from "../features/timetables/routes";
import type { AreaRoute } from "../lib/routeTypes";
import { ErrorBoundary } from "../ui/ErrorBoundary";
import { PageError, PageLoading } from "../ui/PageStates";

/** Routes anyone at the kiosk may open. */
export const OPEN_ROUTES: AreaRoute[] = [
  ...homeRoutes,
  ...profileRoutes,
  ...personTimetableRoutes,
  ...calendarRoutes,
  ...parentHomeRoutes,
];

/** The parent area: every route behind the guard. */
export const PARENT_AREA_ROUTES: AreaRoute[] = [
  ...systemRoutes,
  ...calendarAdminRoutes,
  ...timetableAdminRoutes,
  ...peopleRoutes,
  ...integrationRoutes,
  ...accessRoutes,
  ...routineRoutes,
  ...taskRoutes,
];

/** Every page route, for the start-up's look at the route it opens at. */
export const PAGE_ROUTES: AreaRoute[] = [...OPEN_ROUTES, ...PARENT_AREA_ROUTES];

/** Each page loads lazily and fails on its own, never blanking the application. */
function page(route: AreaRoute) {
  return (
    <ErrorBoundary resetKey={route.path} fallback={<PageError />}>
      <Suspense fallback={<PageLoading />}>{route.element}</Suspense>
    </ErrorBoundary>
  );
}

export function AppRoutes() {
  return (
    <Routes>
      {OPEN_ROUTES.map((route) => (
        <Route key={route.path} path={route.path} element={page(route)} />
      ))}
      <Route element={<ParentGuard />}>
        {PARENT_AREA_ROUTES.map((route) => (
          <Route key={route.path} path={route.path} element={page(route)} />
        ))}
      </Route>
      <Route path="/parent/*" element={<Navigate to="/parents" replace />} />
      <Route path="*" element={<Navigate to="/" replace />} />
    </Routes>
  );
}
