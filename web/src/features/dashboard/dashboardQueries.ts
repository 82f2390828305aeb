// Data of a dashboard grid: the catalogue, the draft layout and the lists the
// settings forms choose from (all only while editing), and the refresh that
// follows every change the grid makes.
import { useQueries, useQuery, useQueryClient, type QueryClient } from "@tanstack/react-query";
import { useCallback } from "react";
import { queryKeys, type DashboardScopeKey } from "../../api/queryKeys";
import type { Calendar, DashboardScope, TimetableSummary } from "../../contract";
import { markLocalChange } from "../../events/localChange";
import { currentCoreClient } from "../../runtime/runtimeValues";
import type { WidgetSettingsData } from "./widgetFramework";

export function scopeKey(scope: DashboardScope): DashboardScopeKey {
  return scope.type === "FAMILY" ? "FAMILY" : `USER:${scope.userId}`;
}

/**
 * After a change: mark it as this kiosk's own, then refresh the roots one after
 * the other; the profiles come along for the star totals on their cards.
 */
export async function refreshAfterChange(client: QueryClient): Promise<void> {
  markLocalChange();
  for (const key of [queryKeys.tasksRoot(), queryKeys.routinesRoot(), queryKeys.dashboardRoot(), queryKeys.dashboardLayoutRoot(), queryKeys.profiles()]) {
    await client.invalidateQueries({ queryKey: key });
  }
}

export function useRefreshAfterChange(): () => Promise<void> {
  const client = useQueryClient();
  return useCallback(() => refreshAfterChange(client), [client]);
}

export function useWidgetCatalogQuery(enabled: boolean) {
  return useQuery({
    queryKey: queryKeys.widgetCatalog(),
    queryFn: () => currentCoreClient().getWidgetCatalog(),
    enabled,
  });
}

export function useDraftLayoutQuery(scope: DashboardScope, sessionToken: string | null, enabled: boolean) {
  return useQuery({
    queryKey: queryKeys.draftLayout(scopeKey(scope)),
    queryFn: () => currentCoreClient().getDashboardLayout(scope, "DRAFT", sessionToken),
    enabled,
  });
}

/** Calendars that may feed a scope: active ones; the family's for the family, the viewable ones for a person. */
export function calendarsForScope(calendars: readonly Calendar[], scope: DashboardScope): Calendar[] {
  return calendars.filter(
    (calendar) =>
      calendar.active &&
      (scope.type === "FAMILY"
        ? calendar.isFamilyCalendar
        : calendar.access.some((entry) => entry.userId === scope.userId && entry.canView)),
  );
}

export function useWidgetSettingsDataQuery(scope: DashboardScope, enabled: boolean): WidgetSettingsData {
  const client = currentCoreClient;
  const [locations, calendars, profiles] = useQueries({
    queries: [
      { queryKey: queryKeys.weatherLocations(), queryFn: () => client().listWeatherLocations(), enabled },
      { queryKey: queryKeys.calendars(), queryFn: () => client().listCalendars(), enabled },
      { queryKey: queryKeys.profiles(), queryFn: () => client().listProfiles(), enabled },
    ],
  });
  const people = scope.type === "FAMILY" ? (profiles.data ?? []).map((profile) => profile.id) : [scope.userId];
  const timetables = useQuery({
    queryKey: queryKeys.settingsTimetables(scope.type === "FAMILY" ? "family" : scope.userId, people),
    queryFn: async () => {
      const lists = await Promise.all(people.map((userId) => client().listTimetables(userId)));
      return lists.flat();
    },
    enabled: enabled && (scope.type === "USER" || profiles.isSuccess),
  });
  const activeTimetables = (timetables.data ?? []).filter(
    (summary: TimetableSummary) =>
      summary.timetable.active && (scope.type === "FAMILY" || summary.timetable.personId === scope.userId),
  );
  return {
    locations: locations.data ?? [],
    calendars: calendarsForScope(calendars.data ?? [], scope),
    timetables: activeTimetables,
    users: profiles.data ?? [],
  };
}
