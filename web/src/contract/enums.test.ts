import { describe, expect, it } from "vitest";
import * as z from "zod";
import * as contract from "./enums.js";

// Values as the contract lists them, in the contract's order (choice lists show this order).
const enumerations: [name: string, values: string][] = [
  ["UserRole", "PARENT CHILD"],
  ["SessionScope", "PARENT SELF"],
  ["Theme", "LIGHT DARK SYSTEM"],
  ["AvatarPreset", "smile star rocket heart sun moon book game"],
  ["CalendarProvider", "LOCAL GOOGLE OUTLOOK CALDAV"],
  ["SyncStatus", "SYNCED PENDING_CREATE PENDING_UPDATE PENDING_DELETE CONFLICT ERROR"],
  ["CalendarViewMode", "DAY WEEK MONTH YEAR"],
  ["RecurrenceInstanceType", "SINGLE MASTER INSTANCE EXCEPTION CANCELLED_INSTANCE"],
  ["RecurrenceEditScope", "THIS_INSTANCE SERIES"],
  ["ParticipantRole", "OWNER PARTICIPANT OPTIONAL"],
  ["CalendarAccountStatus", "CONNECTED AUTH_REQUIRED ERROR DISCONNECTED"],
  ["RoutineStatus", "OPEN IN_PROGRESS COMPLETED VERIFIED CANCELLED"],
  ["VisibilityState", "hidden active overdue"],
  ["TaskStatus", "OPEN COMPLETED VERIFIED CANCELLED"],
  ["TaskPriority", "LOW NORMAL HIGH"],
  ["FootballMatchStatus", "SCHEDULED LIVE HALFTIME FINISHED FINISHED_AFTER_EXTRA_TIME FINISHED_AFTER_PENALTIES POSTPONED CANCELLED SUSPENDED INTERRUPTED UNKNOWN"],
  ["FootballDay", "YESTERDAY TODAY TOMORROW"],
  ["FootballDataSource", "CACHE API NONE"],
  ["FootballWarning", "QUOTA_LOW"],
  ["SchoolWeekday", "MONDAY TUESDAY WEDNESDAY THURSDAY FRIDAY SATURDAY"],
  ["Weekday", "MONDAY TUESDAY WEDNESDAY THURSDAY FRIDAY SATURDAY SUNDAY"],
  ["TimetableEntryType", "LESSON BREAK"],
  ["TimetableStatus", "ACTIVE HOLIDAY MANUALLY_SUSPENDED FUTURE ARCHIVED INACTIVE"],
  ["TimetableSuspensionSource", "MANUAL SCHOOL_HOLIDAY"],
  ["WebuntisChangeKind", "CANCELLED REPLACED IRREGULAR SHIFTED"],
  ["WidgetType", "weather.today-hourly weather.multi-day weather.daily-advice weather.rain-radar calendar.agenda calendar.view timetable.view timetable.webuntis library.loans canteen.pca tasks.today routines.today parent.verifications notes.board football.matches stars.summary"],
  ["DashboardScopeType", "FAMILY USER"],
  ["DashboardLayoutStatus", "PUBLISHED DRAFT"],
  ["WidgetStatus", "READY STALE UNAVAILABLE CONFIG_REQUIRED"],
  ["WeatherField", "temperature apparentTemperature rain snowfall precipitationProbability uvIndex visibility wind cloudCover"],
  ["WeatherAdviceKind", "rain umbrella uv airQuality sunset moon pollen warnings"],
  ["WeatherInterval", "HOURLY MINUTELY_15"],
  ["RadarFrameWindow", "RADAR_NOWCAST"],
  ["Orientation", "HORIZONTAL VERTICAL"],
  ["WebuntisView", "DAY WEEK"],
  ["WeatherConditionSeverity", "CLEAR NORMAL WATCH ALERT"],
  ["AdviceSeverity", "INFO GOOD WATCH ALERT"],
  ["LoanStatus", "OK DUE_SOON OVERDUE"],
  ["NoteColor", "YELLOW MINT ROSE SKY LAVENDER APRICOT"],
  ["NoteStatus", "OPEN ARCHIVED"],
  ["StarSourceType", "TASK"],
  ["IntegrationType", "webuntis lmscloud pca_kantine"],
  ["IntegrationStatus", "OK ERROR UNTESTED"],
  ["HealthStatus", "STARTING READY DEGRADED UNHEALTHY"],
  ["DatabaseStatus", "OK ERROR"],
  ["SyncHealth", "OK DEGRADED"],
  ["Connectivity", "ONLINE OFFLINE DEGRADED"],
  ["VisionServiceStatus", "READY DEGRADED ERROR UNKNOWN"],
  ["VisionMode", "OFF MOTION_ONLY IDENTIFICATION ENROLLMENT"],
  ["FaceEnrollmentStatus", "ACTIVE READY CONFIRMED CANCELLED EXPIRED"],
  ["FacePose", "FRONTAL LEFT RIGHT"],
  ["NfcPurpose", "PROFILE_SELECT OPEN_WIDGET OPEN_ROUTE TRIGGER_ROUTINE"],
  ["NfcCredentialKind", "UID_FINGERPRINT SECURE_CHALLENGE"],
  ["PasskeyTransport", "internal usb nfc ble hybrid"],
  ["PasskeyDeviceType", "singleDevice multiDevice"],
  ["PreferredAuthenticatorType", "remoteDevice"],
  ["SyncJobStatus", "PENDING RUNNING RETRY_WAIT DONE FAILED"],
  ["SyncOperation", "CREATE UPDATE DELETE SYNC UPDATE_SERIES DELETE_SERIES"],
  ["SyncErrorCategory", "AUTH_ERROR PERMISSION_ERROR RATE_LIMITED NOT_FOUND CONFLICT NETWORK_ERROR PROVIDER_ERROR VALIDATION_ERROR"],
  ["LogSeverity", "debug info warn error"],
  ["LogComponent", "supervisor core agent vision ui"],
  ["LogStream", "stdout stderr file"],
  ["AuditEntityType", "TASK TASK_TEMPLATE ROUTINE ROUTINE_TEMPLATE CALENDAR CALENDAR_EVENT CALENDAR_ACCOUNT SYSTEM INTEGRATION SYNC_JOB TIMETABLE TIMETABLE_VERSION TIMETABLE_ENTRY TIMETABLE_SUSPENSION USER PASSKEY_CREDENTIAL DASHBOARD_LAYOUT WIDGET NOTE_BOARD_ITEM FACE_IDENTITY"],
  ["AuditActionGroup", "TASKS ROUTINES CALENDAR TIMETABLES PEOPLE SYSTEM DASHBOARD AUTH NOTES SYNC VISION"],
  ["Gesture", "WAVE OPEN_PALM CLOSED_FIST POINTING_UP THUMB_DOWN THUMB_UP VICTORY ILOVEYOU"],
  ["Handedness", "LEFT RIGHT"],
  ["GestureSource", "DYNAMIC CANNED"],
  ["PresenceMethod", "NFC FACE PHONE BLE"],
  ["AgentPlatform", "windows linux"],
  ["AgentStatus", "READY DEGRADED ERROR"],
  ["ReaderType", "nfc"],
  ["PermissionKey", "admin admin.backup admin.audit admin.systemLogs admin.update admin.sync admin.hardware admin.runtimeShutdown admin.runtimeRestart admin.users.manage admin.users.delete admin.integrations profile.manage profile.pin.change admin.calendar calendar.create calendar.editOwn calendar.editAll calendar.deleteOwn calendar.deleteAll calendar.google admin.task task.complete task.verify task.verifyOwnCreated task.create task.createSelf task.editOwn task.deleteOwn task.claim admin.timetables timetable.edit admin.routines noteBoard.manage dashboard.editOwn dashboard.editFamily nfc.manage"],
  ["AuditAction", "TASK_CREATED TASK_COMPLETED TASK_VERIFIED TASK_UPDATED TASK_CLAIMED TASK_CANCELLED TASK_STARS_AWARDED TASK_TEMPLATE_CREATED TASK_TEMPLATE_UPDATED ROUTINE_TEMPLATE_CREATED ROUTINE_TEMPLATE_UPDATED ROUTINE_VERIFIED CALENDAR_CREATED CALENDAR_UPDATED CALENDAR_DELETED CALENDAR_ACCESS_UPDATED CALENDAR_EVENT_CREATED CALENDAR_EVENT_UPDATED CALENDAR_EVENT_DELETED CALENDAR_ACCOUNT_CONNECTED CALENDAR_ACCOUNT_DISCONNECTED CALENDAR_ACCOUNT_RECONNECTED CALENDAR_SYNC_STARTED BACKUP_CREATED BACKUP_RESTORED RUNTIME_SHUTDOWN_REQUESTED RUNTIME_SHUTDOWN_DENIED RUNTIME_RESTART_REQUESTED RUNTIME_RESTART_DENIED INTEGRATION_CREATED INTEGRATION_UPDATED INTEGRATION_DELETED SYNC_MANUAL_RETRY SYNC_CONFLICT_RESOLVED TIMETABLE_CREATED TIMETABLE_UPDATED TIMETABLE_VERSION_CREATED TIMETABLE_VERSION_UPDATED TIMETABLE_VERSION_COPIED TIMETABLE_ENTRY_CREATED TIMETABLE_ENTRY_UPDATED TIMETABLE_ENTRY_DELETED TIMETABLE_IMPORTED TIMETABLE_SUSPENDED TIMETABLE_RESUMED USER_CREATED USER_UPDATED USER_PRESENTATION_UPDATED USER_DEACTIVATED PARENT_LOGIN_SUCCEEDED PARENT_LOGIN_FAILED PARENT_LOGOUT PASSKEY_REGISTERED PASSKEY_RENAMED PASSKEY_REVOKED PASSKEY_AUTH_SUCCEEDED DASHBOARD_DRAFT_STARTED DASHBOARD_PUBLISHED DASHBOARD_DRAFT_DISCARDED WIDGET_ADDED WIDGET_UPDATED WIDGET_MOVED WIDGET_DELETED NOTE_CREATED NOTE_UPDATED NOTE_ARCHIVED NOTE_DELETED FACE_IDENTITY_ENROLLED FACE_IDENTITY_REENROLLED FACE_IDENTITY_REMOVED VISION_ENABLED VISION_DISABLED CAMERA_CHANGED"],
];

const exported = contract as unknown as Record<string, unknown>;

describe("enumerations", () => {
  it.each(enumerations)("%s keeps the contract's values in order", (name, values) => {
    const schema = exported[name];
    expect(schema).toBeInstanceOf(z.ZodEnum);
    expect((schema as z.ZodEnum).options).toEqual(values.split(" "));
  });

  it("exports no enumeration beyond the contract's", () => {
    const names = Object.keys(exported).filter((name) => exported[name] instanceof z.ZodEnum);
    expect(names.sort()).toEqual(enumerations.map(([name]) => name).sort());
  });

  it("has 37 permission keys and 73 audit actions", () => {
    expect(contract.PermissionKey.options).toHaveLength(37);
    expect(contract.ALL_PERMISSION_KEYS).toEqual(contract.PermissionKey.options);
    expect(contract.AuditAction.options).toHaveLength(73);
  });
});
