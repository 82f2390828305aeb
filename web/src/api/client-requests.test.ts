// Every row of the endpoint table as the core sees it: method, address,
// headers and body. The expectations are written out by hand from the
// endpoint table, not derived from the client.
import { describe, expect, it } from "vitest";
import { createCoreClient, type CoreClient } from "./client.js";
import { recordingFetch } from "./testing/recordingFetch.js";

const BASE = "http://core.test/api/v1";
const T = "tok-1";
const JSON_ONLY = { "content-type": "application/json" };
const WITH_TOKEN = { "content-type": "application/json", "x-session-token": T };

type Row = [
  name: string,
  call: (client: CoreClient) => Promise<unknown>,
  method: string,
  url: string,
  headers: Record<string, string>,
  body?: unknown,
];

const scope = { type: "USER", userId: "u1" } as const;
const position = { x: 1, y: 2, w: 3, h: 2, minW: 1, minH: 1 };
const sample = { embedding: [0.1, 0.2], modelVersion: "m1", qualityScore: 0.9, pose: "FRONTAL" as const };
const lesson = { weekday: "MONDAY", startTime: "08:00", endTime: "08:45", subject: "Mathe" } as const;
const event = { title: "Zahnarzt", startAt: "2024-03-04T10:00:00Z", endAt: "2024-03-04T11:00:00Z", calendarId: "cal-1" };
const redirect = "http://127.0.0.1:4317/api/v1/calendar/google/callback";

const rows: Row[] = [
  // Setup, people and sessions
  ["health", (c) => c.health(), "GET", "/health", {}],
  ["setupStatus", (c) => c.setupStatus(), "GET", "/setup/status", JSON_ONLY],
  [
    "createFamilySetup",
    (c) => c.createFamilySetup({ familyName: "Berger", parentDisplayName: "Anna", parentPin: "1234" }),
    "POST",
    "/setup/family",
    JSON_ONLY,
    { familyName: "Berger", parentDisplayName: "Anna", parentPin: "1234" },
  ],
  ["listProfiles", (c) => c.listProfiles(), "GET", "/profiles", JSON_ONLY],
  ["listProfileCards", (c) => c.listProfileCards(), "GET", "/profiles", JSON_ONLY],
  ["listUsers", (c) => c.listUsers(T), "GET", "/users", WITH_TOKEN],
  ["listUsers with an empty token still sends the header", (c) => c.listUsers(""), "GET", "/users", { ...JSON_ONLY, "x-session-token": "" }],
  ["createUser", (c) => c.createUser({ displayName: "Lena", role: "CHILD" }, T), "POST", "/users", WITH_TOKEN, { displayName: "Lena", role: "CHILD" }],
  ["updateUser", (c) => c.updateUser("u1", { displayName: "Anna" }, T), "PATCH", "/users/u1", WITH_TOKEN, { displayName: "Anna" }],
  ["updateUserPresentation", (c) => c.updateUserPresentation("u1", { color: "#112233" }, T), "PATCH", "/users/u1/presentation", WITH_TOKEN, { color: "#112233" }],
  ["updateUserPresentation as a guest", (c) => c.updateUserPresentation("u1", { theme: "DARK" }), "PATCH", "/users/u1/presentation", JSON_ONLY, { theme: "DARK" }],
  ["updateUserPin with the record form", (c) => c.updateUserPin("u1", { pin: null }, { sessionToken: T }), "PATCH", "/users/u1/pin", WITH_TOKEN, { pin: null }],
  ["deleteUser", (c) => c.deleteUser("u1", T), "DELETE", "/users/u1", WITH_TOKEN],
  ["getSession", (c) => c.getSession(T), "GET", "/session", WITH_TOKEN],
  ["getSession without a token", (c) => c.getSession(), "GET", "/session", JSON_ONLY],
  ["getSession with an empty record", (c) => c.getSession({ sessionToken: "" }), "GET", "/session", JSON_ONLY],
  ["setKioskRoute", (c) => c.setKioskRoute("/parents/tasks?x=1"), "PUT", "/kiosk/route", JSON_ONLY, { route: "/parents/tasks?x=1" }],
  ["loginAccount", (c) => c.loginAccount({ userId: "u1", pin: "1234" }), "POST", "/auth/session/pin", JSON_ONLY, { userId: "u1", pin: "1234" }],
  ["loginAccount for a child", (c) => c.loginAccount({ userId: "u3" }), "POST", "/auth/session/pin", JSON_ONLY, { userId: "u3" }],
  ["loginParent", (c) => c.loginParent({ userId: "u1", pin: "1234" }), "POST", "/auth/session/pin", JSON_ONLY, { userId: "u1", pin: "1234" }],
  ["logoutSession", (c) => c.logoutSession(T), "DELETE", "/auth/session", WITH_TOKEN],
  ["logoutParent", (c) => c.logoutParent(T), "DELETE", "/auth/session", WITH_TOKEN],
  ["listPasskeys", (c) => c.listPasskeys("u1", T), "GET", "/users/u1/passkeys", WITH_TOKEN],
  [
    "beginPasskeyRegistration",
    (c) => c.beginPasskeyRegistration({ userId: "u1", preferredAuthenticatorType: "remoteDevice" }, T),
    "POST",
    "/auth/passkeys/registration/options",
    WITH_TOKEN,
    { userId: "u1", preferredAuthenticatorType: "remoteDevice" },
  ],
  [
    "verifyPasskeyRegistration",
    (c) => c.verifyPasskeyRegistration({ ceremonyId: "c1", response: { id: "r" }, label: "Handy" }, T),
    "POST",
    "/auth/passkeys/registration/verify",
    WITH_TOKEN,
    { ceremonyId: "c1", response: { id: "r" }, label: "Handy" },
  ],
  ["beginPasskeyAuthentication", (c) => c.beginPasskeyAuthentication({ kioskSessionId: "k1" }), "POST", "/auth/passkeys/authentication/options", JSON_ONLY, { kioskSessionId: "k1" }],
  [
    "verifyPasskeyAuthentication",
    (c) => c.verifyPasskeyAuthentication({ ceremonyId: "c1", kioskSessionId: "k1", response: { id: "r" } }),
    "POST",
    "/auth/passkeys/authentication/verify",
    JSON_ONLY,
    { ceremonyId: "c1", kioskSessionId: "k1", response: { id: "r" } },
  ],
  ["renamePasskey", (c) => c.renamePasskey("u1", "pk1", "Laptop", T), "PATCH", "/users/u1/passkeys/pk1", WITH_TOKEN, { label: "Laptop" }],
  ["revokePasskey", (c) => c.revokePasskey("u1", "pk1", T), "POST", "/users/u1/passkeys/pk1/revoke", WITH_TOKEN],
  ["listAuditLogs without filters", (c) => c.listAuditLogs({}, T), "GET", "/audit-logs", WITH_TOKEN],
  [
    "listAuditLogs with limit 0",
    (c) => c.listAuditLogs({ cursor: "c2", limit: 0, actionGroup: "TASKS", from: "2024-03-01T00:00:00Z" }, T),
    "GET",
    "/audit-logs?actionGroup=TASKS&from=2024-03-01T00%3A00%3A00Z&limit=0&cursor=c2",
    WITH_TOKEN,
  ],

  // Vision, presence and face identities
  ["getVisionSettings", (c) => c.getVisionSettings(T), "GET", "/vision/settings", WITH_TOKEN],
  ["updateVisionSettings", (c) => c.updateVisionSettings({ visionEnabled: false }, T), "PATCH", "/vision/settings", WITH_TOKEN, { visionEnabled: false }],
  ["getVisionStatus", (c) => c.getVisionStatus(T), "GET", "/vision/status", WITH_TOKEN],
  ["listFaceIdentities", (c) => c.listFaceIdentities("u1", T), "GET", "/vision/face-identities?userId=u1", WITH_TOKEN],
  ["listFaceIdentities of everyone", (c) => c.listFaceIdentities(undefined, T), "GET", "/vision/face-identities", WITH_TOKEN],
  ["startFaceEnrollment", (c) => c.startFaceEnrollment("u1", T), "POST", "/vision/enrollments", WITH_TOKEN, { userId: "u1" }],
  ["getFaceEnrollment", (c) => c.getFaceEnrollment("e1", T), "GET", "/vision/enrollments/e1", WITH_TOKEN],
  ["addFaceEnrollmentSample", (c) => c.addFaceEnrollmentSample("e1", sample, T), "POST", "/vision/enrollments/e1/samples", WITH_TOKEN, sample],
  ["confirmFaceEnrollment", (c) => c.confirmFaceEnrollment("e1", T), "POST", "/vision/enrollments/e1/confirm", WITH_TOKEN, { replaceExisting: true }],
  ["cancelFaceEnrollment", (c) => c.cancelFaceEnrollment("e1", T), "POST", "/vision/enrollments/e1/cancel", WITH_TOKEN],
  ["removeFaceIdentities", (c) => c.removeFaceIdentities("u1", T), "DELETE", "/vision/face-identities/users/u1", WITH_TOKEN],
  ["updateFaceIdentityThreshold", (c) => c.updateFaceIdentityThreshold("f1", 0.5, T), "PATCH", "/vision/face-identities/f1/threshold", WITH_TOKEN, { matchThreshold: 0.5 }],
  [
    "listSystemLogs with two components",
    (c) => c.listSystemLogs({ component: ["core", "ui"], severity: "error", query: "boot fail", limit: 200 }, T),
    "GET",
    "/system-logs?component=core&component=ui&severity=error&query=boot+fail&limit=200",
    WITH_TOKEN,
  ],
  ["listSystemLogs with one component", (c) => c.listSystemLogs({ component: "core", cursor: "n2" }, T), "GET", "/system-logs?component=core&cursor=n2", WITH_TOKEN],

  // Dashboards and widgets
  ["familyDashboard as a guest", (c) => c.familyDashboard(), "GET", "/dashboard/family", JSON_ONLY],
  ["familyDashboard", (c) => c.familyDashboard(T), "GET", "/dashboard/family", WITH_TOKEN],
  ["personalDashboard", (c) => c.personalDashboard("u1", { sessionToken: T }), "GET", "/dashboard/users/u1", WITH_TOKEN],
  ["getWidgetCatalog", (c) => c.getWidgetCatalog(T), "GET", "/widgets/catalog", WITH_TOKEN],
  ["getDashboardLayout of a user", (c) => c.getDashboardLayout(scope, undefined, T), "GET", "/dashboard-layouts?scopeType=USER&userId=u1&status=PUBLISHED", WITH_TOKEN],
  ["getDashboardLayout of the family draft", (c) => c.getDashboardLayout({ type: "FAMILY" }, "DRAFT"), "GET", "/dashboard-layouts?scopeType=FAMILY&status=DRAFT", JSON_ONLY],
  ["startDashboardEdit", (c) => c.startDashboardEdit({ type: "FAMILY" }, T), "POST", "/dashboard-layouts/edit", WITH_TOKEN, { type: "FAMILY" }],
  ["addWidget", (c) => c.addWidget(scope, { widgetType: "notes.board" }, T), "POST", "/dashboard-layouts/widgets", WITH_TOKEN, { scope, widget: { widgetType: "notes.board" } }],
  ["updateWidget", (c) => c.updateWidget("w1", { title: "Notizen" }, T), "PATCH", "/widgets/w1", WITH_TOKEN, { title: "Notizen" }],
  ["moveWidget", (c) => c.moveWidget("w1", position, T), "PUT", "/widgets/w1/position", WITH_TOKEN, { position }],
  ["deleteWidget", (c) => c.deleteWidget("w1", T), "DELETE", "/widgets/w1", WITH_TOKEN],
  ["publishDashboardLayout", (c) => c.publishDashboardLayout(scope, T), "POST", "/dashboard-layouts/publish", WITH_TOKEN, scope],
  ["discardDashboardDraft sends its scope as the body", (c) => c.discardDashboardDraft(scope, T), "DELETE", "/dashboard-layouts/draft", WITH_TOKEN, scope],
  ["listNoteBoardItems", (c) => c.listNoteBoardItems("default"), "GET", "/note-boards/default/items", JSON_ONLY],
  ["createNoteBoardItem as a guest", (c) => c.createNoteBoardItem("family board", { text: "Milch" }), "POST", "/note-boards/family%20board/items", JSON_ONLY, { text: "Milch" }],
  ["updateNoteBoardItem", (c) => c.updateNoteBoardItem("n1", { color: "MINT" }, T), "PATCH", "/note-board-items/n1", WITH_TOKEN, { color: "MINT" }],
  ["archiveNoteBoardItem", (c) => c.archiveNoteBoardItem("n1", T), "POST", "/note-board-items/n1/archive", WITH_TOKEN],
  ["deleteNoteBoardItem", (c) => c.deleteNoteBoardItem("n1", T), "DELETE", "/note-board-items/n1", WITH_TOKEN],
  ["searchWeatherLocations", (c) => c.searchWeatherLocations("Köln"), "GET", "/weather/locations/search?q=K%C3%B6ln", JSON_ONLY],
  ["listWeatherLocations", (c) => c.listWeatherLocations(), "GET", "/weather/locations", JSON_ONLY],
  ["refreshWeatherLocation", (c) => c.refreshWeatherLocation("loc-1"), "POST", "/weather/locations/loc-1/refresh", JSON_ONLY],
  ["listWeatherPollenRegions", (c) => c.listWeatherPollenRegions(), "GET", "/weather/pollen-regions", JSON_ONLY],
  ["searchWeatherWarningRegions", (c) => c.searchWeatherWarningRegions("Berlin Mitte"), "GET", "/weather/warning-regions/search?q=Berlin+Mitte", JSON_ONLY],
  ["getFootballMatches", (c) => c.getFootballMatches("2024-03-04"), "GET", "/football/matches?date=2024-03-04", JSON_ONLY],
  ["refreshFootballMatches", (c) => c.refreshFootballMatches("2024-03-04"), "POST", "/football/matches/refresh", JSON_ONLY, { date: "2024-03-04" }],

  // External connections
  ["listIntegrations", (c) => c.listIntegrations(T), "GET", "/integrations", WITH_TOKEN],
  [
    "createIntegration",
    (c) => c.createIntegration({ type: "lmscloud", config: { name: "Bibliothek" } }, T),
    "POST",
    "/integrations",
    WITH_TOKEN,
    { type: "lmscloud", config: { name: "Bibliothek" } },
  ],
  ["updateIntegration", (c) => c.updateIntegration("int 1", { name: "Mensa" }, T), "PATCH", "/integrations/int%201", WITH_TOKEN, { name: "Mensa" }],
  ["deleteIntegration", (c) => c.deleteIntegration("int-1", T), "DELETE", "/integrations/int-1", WITH_TOKEN],
  ["testIntegration", (c) => c.testIntegration("int-1", T), "POST", "/integrations/int-1/test", WITH_TOKEN],
  ["resolvePcaKantineClientId", (c) => c.resolvePcaKantineClientId("4711", T), "POST", "/integrations/pca-kantine/client-id", WITH_TOKEN, { schoolNumber: "4711" }],

  // Calendars and events
  ["listCalendars", (c) => c.listCalendars(), "GET", "/calendars", JSON_ONLY],
  ["getCalendar", (c) => c.getCalendar("cal-1"), "GET", "/calendars/cal-1", JSON_ONLY],
  ["createCalendar", (c) => c.createCalendar({ name: "Schule" }, T), "POST", "/calendars", WITH_TOKEN, { name: "Schule" }],
  ["updateCalendar", (c) => c.updateCalendar("cal-1", { selected: false }, T), "PATCH", "/calendars/cal-1", WITH_TOKEN, { selected: false }],
  ["deleteCalendar", (c) => c.deleteCalendar("cal-1", T), "DELETE", "/calendars/cal-1", WITH_TOKEN],
  [
    "replaceCalendarAccess",
    (c) => c.replaceCalendarAccess("cal-1", { access: [] }, T),
    "PUT",
    "/calendars/cal-1/access",
    WITH_TOKEN,
    { access: [] },
  ],
  ["syncCalendar", (c) => c.syncCalendar("cal-1", T), "POST", "/calendars/cal-1/sync", WITH_TOKEN],
  [
    "listCalendarEvents",
    (c) => c.listCalendarEvents({ from: "2024-03-01", to: "2024-03-31", familyOnly: true, dedupeRecurring: false, limit: 50 }),
    "GET",
    "/calendar/events?from=2024-03-01&to=2024-03-31&familyOnly=true&limit=50",
    JSON_ONLY,
  ],
  ["createCalendarEvent", (c) => c.createCalendarEvent(event, T), "POST", "/calendar/events", WITH_TOKEN, event],
  ["updateCalendarEvent as a guest", (c) => c.updateCalendarEvent("evt-1", { title: "Neu" }), "PATCH", "/calendar/events/evt-1", JSON_ONLY, { title: "Neu" }],
  ["deleteCalendarEvent of a series", (c) => c.deleteCalendarEvent("evt-1", "SERIES", T), "DELETE", "/calendar/events/evt-1?recurrenceEditScope=SERIES", WITH_TOKEN],
  [
    "googleCalendarAuthUrl",
    (c) => c.googleCalendarAuthUrl(redirect, undefined, T),
    "GET",
    "/calendar/google/auth-url?redirectUri=http%3A%2F%2F127.0.0.1%3A4317%2Fapi%2Fv1%2Fcalendar%2Fgoogle%2Fcallback",
    WITH_TOKEN,
  ],
  ["googleCalendarOAuthStatus", (c) => c.googleCalendarOAuthStatus("s1", T), "GET", "/calendar/google/callback-status?state=s1", WITH_TOKEN],
  [
    "connectGoogleCalendar",
    (c) => c.connectGoogleCalendar({ code: "abc", redirectUri: redirect, state: "s1" }, T),
    "POST",
    "/calendar/google/connect",
    WITH_TOKEN,
    { code: "abc", redirectUri: redirect, state: "s1" },
  ],
  ["listGoogleCalendars", (c) => c.listGoogleCalendars("acc-1", T), "GET", "/calendar/google/accounts/acc-1/calendars", WITH_TOKEN],
  [
    "importGoogleCalendars",
    (c) => c.importGoogleCalendars({ provider: "GOOGLE", calendars: [] }, T),
    "POST",
    "/calendar/google/import",
    WITH_TOKEN,
    { provider: "GOOGLE", calendars: [] },
  ],

  // System, backup, updates and sync
  ["systemDiagnostics", (c) => c.systemDiagnostics(T), "GET", "/system/diagnostics", WITH_TOKEN],
  ["listBackups", (c) => c.listBackups(T), "GET", "/backup", WITH_TOKEN],
  ["createBackup", (c) => c.createBackup(T), "POST", "/backup", WITH_TOKEN],
  ["restoreBackup", (c) => c.restoreBackup("/data/backups/b1.json", T), "POST", "/backup/restore", WITH_TOKEN, { filePath: "/data/backups/b1.json" }],
  ["getUpdateState", (c) => c.getUpdateState(T), "GET", "/update/state", WITH_TOKEN],
  ["startUpdateInstall", (c) => c.startUpdateInstall(T), "POST", "/update/install", WITH_TOKEN],
  ["getUpdateInstallStatus", (c) => c.getUpdateInstallStatus(T), "GET", "/update/install-status", WITH_TOKEN],
  ["restartForUpdate", (c) => c.restartForUpdate(T), "POST", "/update/restart", WITH_TOKEN],
  ["restartSystem", (c) => c.restartSystem(T), "POST", "/settings/restart", WITH_TOKEN],
  ["shutdownSystem", (c) => c.shutdownSystem("1234", T), "POST", "/settings/shutdown", WITH_TOKEN, { pin: "1234" }],
  ["retryFailedSync", (c) => c.retryFailedSync(T), "POST", "/sync/retry-failed", WITH_TOKEN],
  ["listSyncJobs", (c) => c.listSyncJobs({ status: "FAILED", provider: "GOOGLE", limit: 50 }, T), "GET", "/sync/jobs?status=FAILED&provider=GOOGLE&limit=50", WITH_TOKEN],

  // Tasks and routines
  [
    "listTasks sends the visibility instant in UTC",
    (c) => c.listTasks({ status: "OPEN", assigneeId: "u1", visibleAt: new Date("2024-03-04T08:30:00+01:00") }),
    "GET",
    "/tasks?status=OPEN&assigneeId=u1&visibleAt=2024-03-04T07%3A30%3A00.000Z",
    JSON_ONLY,
  ],
  ["listTasks without filters", (c) => c.listTasks(), "GET", "/tasks", JSON_ONLY],
  ["getTask", (c) => c.getTask("task-1"), "GET", "/tasks/task-1", JSON_ONLY],
  ["createTask", (c) => c.createTask({ title: "Müll", assigneeIds: ["u3"] }, T), "POST", "/tasks", WITH_TOKEN, { title: "Müll", assigneeIds: ["u3"] }],
  ["updateTask", (c) => c.updateTask("task-1", { stars: 1 }, T), "PATCH", "/tasks/task-1", WITH_TOKEN, { stars: 1 }],
  ["deleteTask", (c) => c.deleteTask("task-1", T), "DELETE", "/tasks/task-1", WITH_TOKEN],
  ["completeTask as a guest", (c) => c.completeTask("task-1"), "POST", "/tasks/task-1/complete", JSON_ONLY],
  ["reopenTaskCompletion", (c) => c.reopenTaskCompletion("task-1", T), "DELETE", "/tasks/task-1/complete", WITH_TOKEN],
  ["claimTask", (c) => c.claimTask("task-1", T), "POST", "/tasks/task-1/claim", WITH_TOKEN],
  ["verifyTask without stars sends an empty object", (c) => c.verifyTask("task-1", undefined, T), "POST", "/tasks/task-1/verify", WITH_TOKEN, {}],
  ["verifyTask with no stars given as 0", (c) => c.verifyTask("task-1", 0, T), "POST", "/tasks/task-1/verify", WITH_TOKEN, { stars: 0 }],
  ["verifyTask with 3 stars", (c) => c.verifyTask("task-1", 3, T), "POST", "/tasks/task-1/verify", WITH_TOKEN, { stars: 3 }],
  ["listTaskTemplates", (c) => c.listTaskTemplates(T), "GET", "/task-templates", WITH_TOKEN],
  ["createTaskTemplate", (c) => c.createTaskTemplate({ title: "Tisch decken" }, T), "POST", "/task-templates", WITH_TOKEN, { title: "Tisch decken" }],
  ["updateTaskTemplate", (c) => c.updateTaskTemplate("tpl-1", { active: false }, T), "PATCH", "/task-templates/tpl-1", WITH_TOKEN, { active: false }],
  ["listRoutines", (c) => c.listRoutines({ date: "2024-03-04" }), "GET", "/routines?date=2024-03-04", JSON_ONLY],
  ["completeRoutineStep", (c) => c.completeRoutineStep("rt-1", "st-1", T), "POST", "/routines/rt-1/steps/st-1/complete", WITH_TOKEN],
  ["reopenRoutineStep as a guest", (c) => c.reopenRoutineStep("rt-1", "st-1"), "DELETE", "/routines/rt-1/steps/st-1/complete", JSON_ONLY],
  ["verifyRoutine", (c) => c.verifyRoutine("rt-1", "u1", T), "POST", "/routines/rt-1/verify", WITH_TOKEN, { userId: "u1" }],
  ["listRoutineTemplates", (c) => c.listRoutineTemplates(T), "GET", "/routine-templates", WITH_TOKEN],
  ["getRoutineTemplate", (c) => c.getRoutineTemplate("rtt-1", T), "GET", "/routine-templates/rtt-1", WITH_TOKEN],
  ["createRoutineTemplate", (c) => c.createRoutineTemplate({ title: "Abendroutine" }, T), "POST", "/routine-templates", WITH_TOKEN, { title: "Abendroutine" }],
  ["updateRoutineTemplate", (c) => c.updateRoutineTemplate("rtt-1", { active: false }, T), "PATCH", "/routine-templates/rtt-1", WITH_TOKEN, { active: false }],
  ["deleteRoutineTemplate", (c) => c.deleteRoutineTemplate("rtt-1", T), "DELETE", "/routine-templates/rtt-1", WITH_TOKEN],

  // Timetables
  ["listTimetables", (c) => c.listTimetables("u3", "2024-03-04"), "GET", "/timetables?userId=u3&date=2024-03-04", JSON_ONLY],
  ["getTimetableSuggestions", (c) => c.getTimetableSuggestions({ sessionToken: T }), "GET", "/timetables/suggestions", WITH_TOKEN],
  ["getTimetableSuggestions as a guest", (c) => c.getTimetableSuggestions(), "GET", "/timetables/suggestions", JSON_ONLY],
  [
    "createTimetable",
    (c) => c.createTimetable({ personId: "u3", name: "Klasse 3b", validFrom: "2024-09-01" }, T),
    "POST",
    "/timetables",
    WITH_TOKEN,
    { personId: "u3", name: "Klasse 3b", validFrom: "2024-09-01" },
  ],
  ["getTimetable", (c) => c.getTimetable("tt-1", "2024-03-04"), "GET", "/timetables/tt-1?date=2024-03-04", JSON_ONLY],
  ["updateTimetable", (c) => c.updateTimetable("tt-1", { active: false }, T), "PATCH", "/timetables/tt-1", WITH_TOKEN, { active: false }],
  ["deleteTimetable", (c) => c.deleteTimetable("tt-1", T), "DELETE", "/timetables/tt-1", WITH_TOKEN],
  ["listTimetableVersions", (c) => c.listTimetableVersions("tt-1", T), "GET", "/timetables/tt-1/versions", WITH_TOKEN],
  ["createTimetableVersion", (c) => c.createTimetableVersion("tt-1", "2024-09-01", T), "POST", "/timetables/tt-1/versions", WITH_TOKEN, { validFrom: "2024-09-01" }],
  ["updateTimetableVersion", (c) => c.updateTimetableVersion("tt-1", "v1", { validTo: null }, T), "PATCH", "/timetables/tt-1/versions/v1", WITH_TOKEN, { validTo: null }],
  [
    "copyTimetableVersion",
    (c) => c.copyTimetableVersion("tt-1", { sourceVersionId: "v1", validFrom: "2025-01-01" }, T),
    "POST",
    "/timetables/tt-1/versions/copy",
    WITH_TOKEN,
    { sourceVersionId: "v1", validFrom: "2025-01-01" },
  ],
  ["createTimetableEntry", (c) => c.createTimetableEntry("v1", lesson, T), "POST", "/timetable-versions/v1/entries", WITH_TOKEN, lesson],
  ["updateTimetableEntry as a guest", (c) => c.updateTimetableEntry("e1", { room: "B2" }), "PATCH", "/timetable-entries/e1", JSON_ONLY, { room: "B2" }],
  ["deleteTimetableEntry", (c) => c.deleteTimetableEntry("e1", T), "DELETE", "/timetable-entries/e1", WITH_TOKEN],
  ["getUserTimetable", (c) => c.getUserTimetable("u3", "2024-03-04", T), "GET", "/users/u3/timetable?date=2024-03-04", WITH_TOKEN],
  [
    "createTimetableSuspension",
    (c) => c.createTimetableSuspension("tt-1", { from: "2024-03-25", to: "2024-04-05", reason: "Osterferien" }, T),
    "POST",
    "/timetables/tt-1/suspensions",
    WITH_TOKEN,
    { from: "2024-03-25", to: "2024-04-05", reason: "Osterferien" },
  ],
  ["listTimetableSuspensions", (c) => c.listTimetableSuspensions("tt-1"), "GET", "/timetables/tt-1/suspensions", JSON_ONLY],
  ["previewTimetableCsv", (c) => c.previewTimetableCsv("Tag;Stunde", T), "POST", "/timetables/csv/preview", WITH_TOKEN, { csv: "Tag;Stunde" }],
  [
    "importTimetableCsv",
    (c) => c.importTimetableCsv({ timetableId: "tt-1", validFrom: "2024-09-01", csv: "Tag;Stunde" }, T),
    "POST",
    "/timetables/csv/import",
    WITH_TOKEN,
    { timetableId: "tt-1", validFrom: "2024-09-01", csv: "Tag;Stunde" },
  ],
  ["exportTimetableCsv sends only the token header", (c) => c.exportTimetableCsv("tt-1", "v1", T), "GET", "/timetables/tt-1/export.csv?versionId=v1", { "x-session-token": T }],

  // Ids taken from an address are inserted as one encoded segment each.
  ["a user id cannot retarget the request", (c) => c.deleteUser("../setup/family?x=1#", T), "DELETE", "/users/..%2Fsetup%2Ffamily%3Fx%3D1%23", WITH_TOKEN],
  ["a step id cannot add a segment", (c) => c.completeRoutineStep("rt-1", "st/1/../2"), "POST", "/routines/rt-1/steps/st%2F1%2F..%2F2/complete", JSON_ONLY],
];

describe("requests of the core client", () => {
  it.each(rows)("%s", async (_name, call, method, url, headers, body) => {
    // Every call is refused, so only what was sent matters here.
    const { fetchImpl, requests } = recordingFetch({ status: 500, body: { error: { code: "X", message: "refused" } } });
    await expect(call(createCoreClient({ baseUrl: BASE, fetchImpl }))).rejects.toThrow();
    expect(requests).toHaveLength(1);
    const [request] = requests;
    expect({ method: request.method, url: request.url }).toEqual({ method, url: BASE + url });
    // The content type always comes first; the token follows it.
    expect(Object.entries(request.headers)).toEqual(Object.entries(headers));
    expect(request.body).toEqual(body);
  });

  it("covers every method of the client", () => {
    const client = createCoreClient({ baseUrl: BASE });
    const methods = Object.keys(client).filter((key) => typeof client[key as keyof CoreClient] === "function");
    const called = new Set(rows.map(([name]) => name.split(" ")[0]));
    expect(methods.filter((method) => !called.has(method))).toEqual([]);
  });
});
