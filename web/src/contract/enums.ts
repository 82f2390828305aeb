// Every enumeration of the core's API. The order of the values is the
// contract's order, and choice lists show them in this order, so keep it.
import * as z from "zod";

export const UserRole = z.enum(["PARENT", "CHILD"]);
export type UserRole = z.infer<typeof UserRole>;

export const SessionScope = z.enum(["PARENT", "SELF"]);
export type SessionScope = z.infer<typeof SessionScope>;

export const Theme = z.enum(["LIGHT", "DARK", "SYSTEM"]);
export type Theme = z.infer<typeof Theme>;

export const AvatarPreset = z.enum([
  "smile", "star", "rocket", "heart", "sun", "moon", "book", "game",
]);
export type AvatarPreset = z.infer<typeof AvatarPreset>;

export const CalendarProvider = z.enum(["LOCAL", "GOOGLE", "OUTLOOK", "CALDAV"]);
export type CalendarProvider = z.infer<typeof CalendarProvider>;

export const SyncStatus = z.enum([
  "SYNCED", "PENDING_CREATE", "PENDING_UPDATE", "PENDING_DELETE", "CONFLICT", "ERROR",
]);
export type SyncStatus = z.infer<typeof SyncStatus>;

export const CalendarViewMode = z.enum(["DAY", "WEEK", "MONTH", "YEAR"]);
export type CalendarViewMode = z.infer<typeof CalendarViewMode>;

export const RecurrenceInstanceType = z.enum([
  "SINGLE", "MASTER", "INSTANCE", "EXCEPTION", "CANCELLED_INSTANCE",
]);
export type RecurrenceInstanceType = z.infer<typeof RecurrenceInstanceType>;

export const RecurrenceEditScope = z.enum(["THIS_INSTANCE", "SERIES"]);
export type RecurrenceEditScope = z.infer<typeof RecurrenceEditScope>;

export const ParticipantRole = z.enum(["OWNER", "PARTICIPANT", "OPTIONAL"]);
export type ParticipantRole = z.infer<typeof ParticipantRole>;

export const CalendarAccountStatus = z.enum([
  "CONNECTED", "AUTH_REQUIRED", "ERROR", "DISCONNECTED",
]);
export type CalendarAccountStatus = z.infer<typeof CalendarAccountStatus>;

export const RoutineStatus = z.enum(["OPEN", "IN_PROGRESS", "COMPLETED", "VERIFIED", "CANCELLED"]);
export type RoutineStatus = z.infer<typeof RoutineStatus>;

export const VisibilityState = z.enum(["hidden", "active", "overdue"]);
export type VisibilityState = z.infer<typeof VisibilityState>;

export const TaskStatus = z.enum(["OPEN", "COMPLETED", "VERIFIED", "CANCELLED"]);
export type TaskStatus = z.infer<typeof TaskStatus>;

export const TaskPriority = z.enum(["LOW", "NORMAL", "HIGH"]);
export type TaskPriority = z.infer<typeof TaskPriority>;

export const FootballMatchStatus = z.enum([
  "SCHEDULED", "LIVE", "HALFTIME", "FINISHED", "FINISHED_AFTER_EXTRA_TIME",
  "FINISHED_AFTER_PENALTIES", "POSTPONED", "CANCELLED", "SUSPENDED", "INTERRUPTED", "UNKNOWN",
]);
export type FootballMatchStatus = z.infer<typeof FootballMatchStatus>;

export const FootballDay = z.enum(["YESTERDAY", "TODAY", "TOMORROW"]);
export type FootballDay = z.infer<typeof FootballDay>;

export const FootballDataSource = z.enum(["CACHE", "API", "NONE"]);
export type FootballDataSource = z.infer<typeof FootballDataSource>;

export const FootballWarning = z.enum(["QUOTA_LOW"]);
export type FootballWarning = z.infer<typeof FootballWarning>;

export const SchoolWeekday = z.enum([
  "MONDAY", "TUESDAY", "WEDNESDAY", "THURSDAY", "FRIDAY", "SATURDAY",
]);
export type SchoolWeekday = z.infer<typeof SchoolWeekday>;

export const Weekday = z.enum([
  "MONDAY", "TUESDAY", "WEDNESDAY", "THURSDAY", "FRIDAY", "SATURDAY", "SUNDAY",
]);
export type Weekday = z.infer<typeof Weekday>;

export const TimetableEntryType = z.enum(["LESSON", "BREAK"]);
export type TimetableEntryType = z.infer<typeof TimetableEntryType>;

export const TimetableStatus = z.enum([
  "ACTIVE", "HOLIDAY", "MANUALLY_SUSPENDED", "FUTURE", "ARCHIVED", "INACTIVE",
]);
export type TimetableStatus = z.infer<typeof TimetableStatus>;

export const TimetableSuspensionSource = z.enum(["MANUAL", "SCHOOL_HOLIDAY"]);
export type TimetableSuspensionSource = z.infer<typeof TimetableSuspensionSource>;

export const WebuntisChangeKind = z.enum(["CANCELLED", "REPLACED", "IRREGULAR", "SHIFTED"]);
export type WebuntisChangeKind = z.infer<typeof WebuntisChangeKind>;

export const WidgetType = z.enum([
  "weather.today-hourly", "weather.multi-day", "weather.daily-advice", "weather.rain-radar",
  "calendar.agenda", "calendar.view", "timetable.view", "timetable.webuntis", "library.loans",
  "canteen.pca", "tasks.today", "routines.today", "parent.verifications", "notes.board",
  "football.matches", "stars.summary",
]);
export type WidgetType = z.infer<typeof WidgetType>;

export const DashboardScopeType = z.enum(["FAMILY", "USER"]);
export type DashboardScopeType = z.infer<typeof DashboardScopeType>;

export const DashboardLayoutStatus = z.enum(["PUBLISHED", "DRAFT"]);
export type DashboardLayoutStatus = z.infer<typeof DashboardLayoutStatus>;

export const WidgetStatus = z.enum(["READY", "STALE", "UNAVAILABLE", "CONFIG_REQUIRED"]);
export type WidgetStatus = z.infer<typeof WidgetStatus>;

export const WeatherField = z.enum([
  "temperature", "apparentTemperature", "rain", "snowfall", "precipitationProbability", "uvIndex",
  "visibility", "wind", "cloudCover",
]);
export type WeatherField = z.infer<typeof WeatherField>;

export const WeatherAdviceKind = z.enum([
  "rain", "umbrella", "uv", "airQuality", "sunset", "moon", "pollen", "warnings",
]);
export type WeatherAdviceKind = z.infer<typeof WeatherAdviceKind>;

export const WeatherInterval = z.enum(["HOURLY", "MINUTELY_15"]);
export type WeatherInterval = z.infer<typeof WeatherInterval>;

export const RadarFrameWindow = z.enum(["RADAR_NOWCAST"]);
export type RadarFrameWindow = z.infer<typeof RadarFrameWindow>;

export const Orientation = z.enum(["HORIZONTAL", "VERTICAL"]);
export type Orientation = z.infer<typeof Orientation>;

export const WebuntisView = z.enum(["DAY", "WEEK"]);
export type WebuntisView = z.infer<typeof WebuntisView>;

export const WeatherConditionSeverity = z.enum(["CLEAR", "NORMAL", "WATCH", "ALERT"]);
export type WeatherConditionSeverity = z.infer<typeof WeatherConditionSeverity>;

export const AdviceSeverity = z.enum(["INFO", "GOOD", "WATCH", "ALERT"]);
export type AdviceSeverity = z.infer<typeof AdviceSeverity>;

export const LoanStatus = z.enum(["OK", "DUE_SOON", "OVERDUE"]);
export type LoanStatus = z.infer<typeof LoanStatus>;

export const NoteColor = z.enum(["YELLOW", "MINT", "ROSE", "SKY", "LAVENDER", "APRICOT"]);
export type NoteColor = z.infer<typeof NoteColor>;

export const NoteStatus = z.enum(["OPEN", "ARCHIVED"]);
export type NoteStatus = z.infer<typeof NoteStatus>;

export const StarSourceType = z.enum(["TASK"]);
export type StarSourceType = z.infer<typeof StarSourceType>;

export const IntegrationType = z.enum(["webuntis", "lmscloud", "pca_kantine"]);
export type IntegrationType = z.infer<typeof IntegrationType>;

export const IntegrationStatus = z.enum(["OK", "ERROR", "UNTESTED"]);
export type IntegrationStatus = z.infer<typeof IntegrationStatus>;

export const HealthStatus = z.enum(["STARTING", "READY", "DEGRADED", "UNHEALTHY"]);
export type HealthStatus = z.infer<typeof HealthStatus>;

export const DatabaseStatus = z.enum(["OK", "ERROR"]);
export type DatabaseStatus = z.infer<typeof DatabaseStatus>;

export const SyncHealth = z.enum(["OK", "DEGRADED"]);
export type SyncHealth = z.infer<typeof SyncHealth>;

export const Connectivity = z.enum(["ONLINE", "OFFLINE", "DEGRADED"]);
export type Connectivity = z.infer<typeof Connectivity>;

export const VisionServiceStatus = z.enum(["READY", "DEGRADED", "ERROR", "UNKNOWN"]);
export type VisionServiceStatus = z.infer<typeof VisionServiceStatus>;

export const VisionMode = z.enum(["OFF", "MOTION_ONLY", "IDENTIFICATION", "ENROLLMENT"]);
export type VisionMode = z.infer<typeof VisionMode>;

export const FaceEnrollmentStatus = z.enum([
  "ACTIVE", "READY", "CONFIRMED", "CANCELLED", "EXPIRED",
]);
export type FaceEnrollmentStatus = z.infer<typeof FaceEnrollmentStatus>;

export const FacePose = z.enum(["FRONTAL", "LEFT", "RIGHT"]);
export type FacePose = z.infer<typeof FacePose>;

export const NfcPurpose = z.enum([
  "PROFILE_SELECT", "OPEN_WIDGET", "OPEN_ROUTE", "TRIGGER_ROUTINE",
]);
export type NfcPurpose = z.infer<typeof NfcPurpose>;

export const NfcCredentialKind = z.enum(["UID_FINGERPRINT", "SECURE_CHALLENGE"]);
export type NfcCredentialKind = z.infer<typeof NfcCredentialKind>;

export const PasskeyTransport = z.enum(["internal", "usb", "nfc", "ble", "hybrid"]);
export type PasskeyTransport = z.infer<typeof PasskeyTransport>;

export const PasskeyDeviceType = z.enum(["singleDevice", "multiDevice"]);
export type PasskeyDeviceType = z.infer<typeof PasskeyDeviceType>;

export const PreferredAuthenticatorType = z.enum(["remoteDevice"]);
export type PreferredAuthenticatorType = z.infer<typeof PreferredAuthenticatorType>;

export const SyncJobStatus = z.enum(["PENDING", "RUNNING", "RETRY_WAIT", "DONE", "FAILED"]);
export type SyncJobStatus = z.infer<typeof SyncJobStatus>;

export const SyncOperation = z.enum([
  "CREATE", "UPDATE", "DELETE", "SYNC", "UPDATE_SERIES", "DELETE_SERIES",
]);
export type SyncOperation = z.infer<typeof SyncOperation>;

export const SyncErrorCategory = z.enum([
  "AUTH_ERROR", "PERMISSION_ERROR", "RATE_LIMITED", "NOT_FOUND", "CONFLICT", "NETWORK_ERROR",
  "PROVIDER_ERROR", "VALIDATION_ERROR",
]);
export type SyncErrorCategory = z.infer<typeof SyncErrorCategory>;

export const LogSeverity = z.enum(["debug", "info", "warn", "error"]);
export type LogSeverity = z.infer<typeof LogSeverity>;

export const LogComponent = z.enum(["supervisor", "core", "agent", "vision", "ui"]);
export type LogComponent = z.infer<typeof LogComponent>;

export const LogStream = z.enum(["stdout", "stderr", "file"]);
export type LogStream = z.infer<typeof LogStream>;

export const AuditEntityType = z.enum([
  "TASK", "TASK_TEMPLATE", "ROUTINE", "ROUTINE_TEMPLATE", "CALENDAR", "CALENDAR_EVENT",
  "CALENDAR_ACCOUNT", "SYSTEM", "INTEGRATION", "SYNC_JOB", "TIMETABLE", "TIMETABLE_VERSION",
  "TIMETABLE_ENTRY", "TIMETABLE_SUSPENSION", "USER", "PASSKEY_CREDENTIAL", "DASHBOARD_LAYOUT",
  "WIDGET", "NOTE_BOARD_ITEM", "FACE_IDENTITY",
]);
export type AuditEntityType = z.infer<typeof AuditEntityType>;

export const AuditActionGroup = z.enum([
  "TASKS", "ROUTINES", "CALENDAR", "TIMETABLES", "PEOPLE", "SYSTEM", "DASHBOARD", "AUTH", "NOTES",
  "SYNC", "VISION",
]);
export type AuditActionGroup = z.infer<typeof AuditActionGroup>;

export const Gesture = z.enum([
  "WAVE", "OPEN_PALM", "CLOSED_FIST", "POINTING_UP", "THUMB_DOWN", "THUMB_UP", "VICTORY",
  "ILOVEYOU",
]);
export type Gesture = z.infer<typeof Gesture>;

export const Handedness = z.enum(["LEFT", "RIGHT"]);
export type Handedness = z.infer<typeof Handedness>;

export const GestureSource = z.enum(["DYNAMIC", "CANNED"]);
export type GestureSource = z.infer<typeof GestureSource>;

export const PresenceMethod = z.enum(["NFC", "FACE", "PHONE", "BLE"]);
export type PresenceMethod = z.infer<typeof PresenceMethod>;

export const AgentPlatform = z.enum(["windows", "linux"]);
export type AgentPlatform = z.infer<typeof AgentPlatform>;

export const AgentStatus = z.enum(["READY", "DEGRADED", "ERROR"]);
export type AgentStatus = z.infer<typeof AgentStatus>;

export const ReaderType = z.enum(["nfc"]);
export type ReaderType = z.infer<typeof ReaderType>;

// "admin" stands for every other key.
export const PermissionKey = z.enum([
  "admin", "admin.backup", "admin.audit", "admin.systemLogs", "admin.update", "admin.sync",
  "admin.hardware", "admin.runtimeShutdown", "admin.runtimeRestart", "admin.users.manage",
  "admin.users.delete", "admin.integrations", "profile.manage", "profile.pin.change",
  "admin.calendar", "calendar.create", "calendar.editOwn", "calendar.editAll", "calendar.deleteOwn",
  "calendar.deleteAll", "calendar.google", "admin.task", "task.complete", "task.verify",
  "task.verifyOwnCreated", "task.create", "task.createSelf", "task.editOwn", "task.deleteOwn",
  "task.claim", "admin.timetables", "timetable.edit", "admin.routines", "noteBoard.manage",
  "dashboard.editOwn", "dashboard.editFamily", "nfc.manage",
]);
export type PermissionKey = z.infer<typeof PermissionKey>;

// The permission editor offers exactly these choices, in this order.
export const ALL_PERMISSION_KEYS: readonly PermissionKey[] = PermissionKey.options;

export const AuditAction = z.enum([
  "TASK_CREATED", "TASK_COMPLETED", "TASK_VERIFIED", "TASK_UPDATED", "TASK_CLAIMED",
  "TASK_CANCELLED", "TASK_STARS_AWARDED", "TASK_TEMPLATE_CREATED", "TASK_TEMPLATE_UPDATED",
  "ROUTINE_TEMPLATE_CREATED", "ROUTINE_TEMPLATE_UPDATED", "ROUTINE_VERIFIED", "CALENDAR_CREATED",
  "CALENDAR_UPDATED", "CALENDAR_DELETED", "CALENDAR_ACCESS_UPDATED", "CALENDAR_EVENT_CREATED",
  "CALENDAR_EVENT_UPDATED", "CALENDAR_EVENT_DELETED", "CALENDAR_ACCOUNT_CONNECTED",
  "CALENDAR_ACCOUNT_DISCONNECTED", "CALENDAR_ACCOUNT_RECONNECTED", "CALENDAR_SYNC_STARTED",
  "BACKUP_CREATED", "BACKUP_RESTORED", "RUNTIME_SHUTDOWN_REQUESTED", "RUNTIME_SHUTDOWN_DENIED",
  "RUNTIME_RESTART_REQUESTED", "RUNTIME_RESTART_DENIED", "INTEGRATION_CREATED",
  "INTEGRATION_UPDATED", "INTEGRATION_DELETED", "SYNC_MANUAL_RETRY", "SYNC_CONFLICT_RESOLVED",
  "TIMETABLE_CREATED", "TIMETABLE_UPDATED", "TIMETABLE_VERSION_CREATED",
  "TIMETABLE_VERSION_UPDATED", "TIMETABLE_VERSION_COPIED", "TIMETABLE_ENTRY_CREATED",
  "TIMETABLE_ENTRY_UPDATED", "TIMETABLE_ENTRY_DELETED", "TIMETABLE_IMPORTED", "TIMETABLE_SUSPENDED",
  "TIMETABLE_RESUMED", "USER_CREATED", "USER_UPDATED", "USER_PRESENTATION_UPDATED",
  "USER_DEACTIVATED", "PARENT_LOGIN_SUCCEEDED", "PARENT_LOGIN_FAILED", "PARENT_LOGOUT",
  "PASSKEY_REGISTERED", "PASSKEY_RENAMED", "PASSKEY_REVOKED", "PASSKEY_AUTH_SUCCEEDED",
  "DASHBOARD_DRAFT_STARTED", "DASHBOARD_PUBLISHED", "DASHBOARD_DRAFT_DISCARDED", "WIDGET_ADDED",
  "WIDGET_UPDATED", "WIDGET_MOVED", "WIDGET_DELETED", "NOTE_CREATED", "NOTE_UPDATED",
  "NOTE_ARCHIVED", "NOTE_DELETED", "FACE_IDENTITY_ENROLLED", "FACE_IDENTITY_REENROLLED",
  "FACE_IDENTITY_REMOVED", "VISION_ENABLED", "VISION_DISABLED", "CAMERA_CHANGED",
]);
export type AuditAction = z.infer<typeof AuditAction>;
