// Every TanStack Query key of the UI, built in one place. A key is a list
// whose first element names the resource; invalidating a root refreshes every
// cached query that begins with it, so a misspelt root would silently escape
// the event stream's refresh. Pages and event effects take keys from here,
// never as literals.

/** "FAMILY", or "USER:" followed by the user id. */
export type DashboardScopeKey = "FAMILY" | `USER:${string}`;

export const queryKeys = {
  health: () => ["health"] as const,
  setup: (attempt: number) => ["setup", attempt] as const,
  setupRoot: () => ["setup"] as const,
  profiles: () => ["profiles"] as const,
  users: () => ["users"] as const,
  user: (userId: string) => ["user", userId] as const,

  dashboardRoot: () => ["dashboard"] as const,
  familyDashboard: () => ["dashboard", "family"] as const,
  personalDashboard: (sessionUserId: string | null) => ["dashboard", "personal", sessionUserId ?? "none"] as const,
  userDashboard: (userId: string) => ["dashboard", "user", userId] as const,
  /** The family dashboard as the profile page reads it, only for its time-out. */
  familySettings: () => ["family-settings"] as const,
  dashboardLayoutRoot: () => ["dashboard-layout"] as const,
  draftLayout: (scopeKey: DashboardScopeKey) => ["dashboard-layout", scopeKey, "DRAFT"] as const,
  widgetCatalog: () => ["widgets", "catalog"] as const,
  weatherLocations: () => ["weather-locations"] as const,

  // Weather and football widgets: their settings forms search, and the
  // football widget loads further days itself.
  weatherLocationSearch: (text: string) => ["weather-locations", "search", text] as const,
  weatherPollenRegions: () => ["weather-pollen-regions"] as const,
  weatherWarningRegionSearch: (text: string) => ["weather-warning-regions", "search", text] as const,
  footballMatches: (date: string) => ["football", "matches", date] as const,

  tasksRoot: () => ["tasks"] as const,
  /** Every task, unfiltered, as the tasks administration reads them. */
  adminTasks: () => ["tasks", "admin"] as const,
  task: (taskId: string) => ["task", taskId] as const,
  routineTemplates: () => ["routine-templates"] as const,
  routineTemplate: (templateId: string) => ["routine-template", templateId] as const,
  routinesRoot: () => ["routines"] as const,
  calendars: () => ["calendars"] as const,
  calendarEventsRoot: () => ["calendar-events"] as const,
  integrations: () => ["integrations"] as const,
  timetablesRoot: () => ["timetables"] as const,
  /** One person's timetables, for the profile page's timetable button. */
  profileTimetables: (userId: string) => ["timetables", "profile", userId] as const,
  /** The settings data of a grid: the user id or "family", then every person id. */
  settingsTimetables: (owner: string, personIds: readonly string[]) => ["timetables", owner, ...personIds] as const,

  // ---- calendar
  /** The kiosk calendar page's window; from and to are ISO instants. */
  familyCalendarEvents: (from: string, to: string) => ["calendar-events", "family", from, to] as const,
  calendar: (calendarId: string) => ["calendar", calendarId] as const,
  /** One calendar's events in the parent area; the view mode is "LIST" for its entry list. */
  calendarEventsOf: (calendarId: string, viewMode: string, from: string, to: string) =>
    ["calendar-events", calendarId, viewMode, from, to] as const,
  googleOAuthStatus: (state: string) => ["google-calendar-oauth-status", state] as const,
  googleReconnectStatus: (state: string) => ["google-calendar-reconnect-status", state] as const,

  // System pages
  systemDiagnostics: () => ["system-diagnostics"] as const,
  backups: () => ["backups"] as const,
  windowsPrerequisites: () => ["windows-prerequisites"] as const,
  runtimeDiagnostics: () => ["runtime-diagnostics"] as const,
  updateState: () => ["update-state"] as const,
  updateInstallStatus: () => ["update-install-status"] as const,
  syncJobs: (filter: Record<string, unknown>) => ["sync-jobs", filter] as const,
  syncJobsRoot: () => ["sync-jobs"] as const,
  systemLogs: (parameters: Record<string, unknown>) => ["system-logs", parameters] as const,
  auditLogs: (parameters: Record<string, unknown>) => ["audit-logs", parameters] as const,
  visionStatus: () => ["vision-status"] as const,

  // ---- profile access
  faceIdentities: (userId: string) => ["face-identities", userId] as const,
  passkeys: (userId: string) => ["passkeys", userId] as const,
  faceEnrollment: (enrollmentId: string) => ["face-enrollment", enrollmentId] as const,

  // ---- timetables
  adminTimetables: (date: string, profileIds: readonly string[]) => ["timetables", "admin", date, ...profileIds] as const,
  timetable: (timetableId: string, date: string) => ["timetable", timetableId, date] as const,
  timetableOf: (timetableId: string) => ["timetable", timetableId] as const,
  userTimetable: (personId: string, date: string) => ["timetable", "user", personId, date] as const,
  userTimetableRoot: (personId: string) => ["timetable", "user", personId] as const,
  timetableSuggestions: (owner: string) => ["timetable-suggestions", owner] as const,
  timetableSuggestionsRoot: () => ["timetable-suggestions"] as const,
} as const;
