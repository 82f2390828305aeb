import { describe, expect, it } from "vitest";
import { queryKeys } from "./queryKeys";

describe("query keys", () => {
  it.each([
    [queryKeys.health(), ["health"]],
    [queryKeys.setup(2), ["setup", 2]],
    [queryKeys.profiles(), ["profiles"]],
    [queryKeys.users(), ["users"]],
    [queryKeys.familyDashboard(), ["dashboard", "family"]],
    [queryKeys.personalDashboard(null), ["dashboard", "personal", "none"]],
    [queryKeys.personalDashboard("u1"), ["dashboard", "personal", "u1"]],
    [queryKeys.userDashboard("u1"), ["dashboard", "user", "u1"]],
    [queryKeys.draftLayout("FAMILY"), ["dashboard-layout", "FAMILY", "DRAFT"]],
    [queryKeys.draftLayout("USER:u1"), ["dashboard-layout", "USER:u1", "DRAFT"]],
    [queryKeys.widgetCatalog(), ["widgets", "catalog"]],
    [queryKeys.weatherLocations(), ["weather-locations"]],
    [queryKeys.settingsTimetables("family", ["a", "b"]), ["timetables", "family", "a", "b"]],
    [queryKeys.calendars(), ["calendars"]],
    [queryKeys.familyCalendarEvents("f", "t"), ["calendar-events", "family", "f", "t"]],
    [queryKeys.calendar("c1"), ["calendar", "c1"]],
    [queryKeys.calendarEventsOf("c1", "WEEK", "f", "t"), ["calendar-events", "c1", "WEEK", "f", "t"]],
    [queryKeys.googleOAuthStatus("s"), ["google-calendar-oauth-status", "s"]],
    [queryKeys.googleReconnectStatus("s"), ["google-calendar-reconnect-status", "s"]],
    [queryKeys.familySettings(), ["family-settings"]],
    [queryKeys.profileTimetables("u1"), ["timetables", "profile", "u1"]],
    [queryKeys.systemDiagnostics(), ["system-diagnostics"]],
    [queryKeys.backups(), ["backups"]],
    [queryKeys.windowsPrerequisites(), ["windows-prerequisites"]],
    [queryKeys.runtimeDiagnostics(), ["runtime-diagnostics"]],
    [queryKeys.updateState(), ["update-state"]],
    [queryKeys.updateInstallStatus(), ["update-install-status"]],
    [queryKeys.syncJobs({ limit: 50 }), ["sync-jobs", { limit: 50 }]],
    [queryKeys.systemLogs({ limit: 200 }), ["system-logs", { limit: 200 }]],
    [queryKeys.auditLogs({ limit: 50 }), ["audit-logs", { limit: 50 }]],
    [queryKeys.visionStatus(), ["vision-status"]],
    [queryKeys.faceIdentities("u1"), ["face-identities", "u1"]],
    [queryKeys.passkeys("u1"), ["passkeys", "u1"]],
    [queryKeys.faceEnrollment("e1"), ["face-enrollment", "e1"]],
    [queryKeys.adminTimetables("2026-12-18", ["a", "b"]), ["timetables", "admin", "2026-12-18", "a", "b"]],
    [queryKeys.timetable("tt", "2026-12-18"), ["timetable", "tt", "2026-12-18"]],
    [queryKeys.userTimetable("p", "2026-12-18"), ["timetable", "user", "p", "2026-12-18"]],
    [queryKeys.timetableSuggestions("parent"), ["timetable-suggestions", "parent"]],
    [queryKeys.adminTasks(), ["tasks", "admin"]],
    [queryKeys.task("t1"), ["task", "t1"]],
    [queryKeys.routineTemplates(), ["routine-templates"]],
    [queryKeys.routineTemplate("r1"), ["routine-template", "r1"]],
    [queryKeys.integrations(), ["integrations"]],
    [queryKeys.weatherLocationSearch("Be"), ["weather-locations", "search", "Be"]],
    [queryKeys.weatherPollenRegions(), ["weather-pollen-regions"]],
    [queryKeys.weatherWarningRegionSearch("Köln"), ["weather-warning-regions", "search", "Köln"]],
    [queryKeys.footballMatches("2026-12-18"), ["football", "matches", "2026-12-18"]],
  ])("%j", (actual, expected) => {
    expect(actual).toEqual(expected);
  });

  it("roots are prefixes of their families, so invalidating a root reaches every member", () => {
    const pairs: Array<[readonly unknown[], readonly unknown[]]> = [
      [queryKeys.dashboardRoot(), queryKeys.userDashboard("x")],
      [queryKeys.dashboardRoot(), queryKeys.personalDashboard("x")],
      [queryKeys.dashboardLayoutRoot(), queryKeys.draftLayout("FAMILY")],
      [queryKeys.timetablesRoot(), queryKeys.settingsTimetables("family", [])],
      [queryKeys.setupRoot(), queryKeys.setup(0)],
      [queryKeys.calendarEventsRoot(), queryKeys.familyCalendarEvents("f", "t")],
      [queryKeys.calendarEventsRoot(), queryKeys.calendarEventsOf("c", "LIST", "f", "t")],
      [queryKeys.tasksRoot(), queryKeys.adminTasks()],
    ];
    for (const [root, member] of pairs) expect(member.slice(0, root.length)).toEqual(root);
  });
});
