export { createCoreClient, DEFAULT_CORE_BASE_URL, type CoreClient } from "./client.js";
export { TovenaApiError, isSessionLost, shouldRetryQuery } from "./errors.js";
export type { CoreClientOptions, FetchImpl, RefusalListener, SessionTokenInput } from "./http.js";
export type { Backup, CoreUpdateInstallStatus, CoreUpdateState, FreeFormReply, SystemDiagnostics } from "./system.js";
export type { CalendarEventQuery, GoogleConnectInput } from "./calendars.js";
export type { TaskQuery } from "./tasks.js";
export type { RoutineQuery } from "./routines.js";
