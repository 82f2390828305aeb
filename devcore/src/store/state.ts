// Everything the stand-in core keeps, as one document, and its shape record
// by record: the contract's records where the state keeps them in their wire
// form, with what the core keeps beside them; secrets only ever as hashes.
// The types are read off the shapes, so that a field added to the state is
// also one a backup must carry. A document is taken as the family's data (a
// backup to restore) only when it fits as a whole, so that no read of it can fail.
import * as z from "zod";

import {
  AuditLogEntry,
  Calendar,
  CalendarEvent,
  CanteenBooking,
  CanteenReservation,
  DashboardLayout,
  FaceEnrollment,
  FaceIdentity,
  Family,
  Integration,
  LibraryLoan,
  NoteBoardItem,
  Passkey,
  RoutineInstance,
  RoutineTemplate,
  SessionScope,
  SyncJob,
  SystemLogEntry,
  Task,
  TaskTemplate,
  Timetable,
  TimetableEntry,
  TimetableSuspension,
  TimetableVersion,
  User,
  VisionSettings,
  WeatherLocation,
  WidgetPosition,
  WidgetStatus,
  WidgetType,
} from "../contract.ts";
import { WIDGET_KINDS } from "../domain/widgets.ts";
import { referenceIssues } from "./references.ts";

const Text = z.string().min(1);

const StoredUser = User.extend({
  /** scrypt hash of the PIN, or null when the person has none. */
  pinHash: z.string().nullable(),
});
export type StoredUser = z.infer<typeof StoredUser>;

const StoredSession = z.object({
  /** SHA-256 of the token: the token itself is never stored. */
  tokenHash: Text,
  userId: Text,
  scope: SessionScope,
  createdAt: z.string(),
});
export type StoredSession = z.infer<typeof StoredSession>;

const StoredPasskey = Passkey.extend({
  credentialId: Text,
  /** The credential's public key, base64url. */
  publicKey: Text,
  counter: z.number().int().min(0),
  revokedAt: z.string().nullable(),
});
export type StoredPasskey = z.infer<typeof StoredPasskey>;

const StoredTask = Task.extend({
  createdBy: z.string().nullable(),
  /** Who grabbed the task among those it was offered to; absent in data kept before claims were. */
  claimedBy: z.string().nullable().optional(),
});
export type StoredTask = z.infer<typeof StoredTask>;

const StoredEvent = CalendarEvent.omit({ calendar: true });
export type StoredEvent = z.infer<typeof StoredEvent>;

const CalendarAccount = z.object({
  id: Text,
  provider: z.literal("GOOGLE"),
  externalAccountId: Text,
  displayName: z.string(),
  createdAt: z.string(),
});
export type CalendarAccount = z.infer<typeof CalendarAccount>;

const StarRecord = z.object({
  id: Text,
  userId: Text,
  sourceType: z.literal("TASK"),
  sourceId: Text,
  sourceTitle: Text,
  stars: z.number().int(),
  occurredAt: z.string(),
});
export type StarRecord = z.infer<typeof StarRecord>;

// A widget as stored, its settings checked against its type's record; its
// render data is computed on every read.
const StoredWidget = z
  .object({
    id: Text,
    layoutId: Text,
    widgetType: WidgetType,
    title: Text,
    position: WidgetPosition,
    enabled: z.boolean(),
    status: WidgetStatus,
    settings: z.record(z.string(), z.unknown()),
    createdAt: z.string(),
    updatedAt: z.string(),
    /** Set only by a test control: the widget's data is sent in a shape the contract refuses. */
    invalidRenderData: z.boolean().optional(),
  })
  .superRefine((widget, ctx) => {
    const settings = WIDGET_KINDS[widget.widgetType].settings.safeParse(widget.settings);
    if (settings.success) return;
    for (const issue of settings.error.issues) {
      ctx.addIssue({ code: "custom", path: ["settings", ...issue.path], message: issue.message });
    }
  });

export type StoredWidget = z.infer<typeof StoredWidget>;

const StoredLayout = DashboardLayout.omit({ widgets: true }).extend({ widgets: z.array(StoredWidget) });
export type StoredLayout = z.infer<typeof StoredLayout>;

const StoredStateShape = z.object({
  schemaVersion: z.literal(1),
  family: Family.nullable(),
  users: z.array(StoredUser),
  sessions: z.array(StoredSession),
  passkeys: z.array(StoredPasskey),
  calendars: z.array(Calendar),
  calendarAccounts: z.array(CalendarAccount),
  events: z.array(StoredEvent),
  tasks: z.array(StoredTask),
  taskTemplates: z.array(TaskTemplate),
  routineTemplates: z.array(RoutineTemplate),
  routines: z.array(RoutineInstance),
  timetables: z.array(Timetable),
  timetableVersions: z.array(TimetableVersion),
  timetableEntries: z.array(TimetableEntry),
  timetableSuspensions: z.array(TimetableSuspension),
  layouts: z.array(StoredLayout),
  notes: z.array(NoteBoardItem),
  weatherLocations: z.array(WeatherLocation),
  integrations: z.array(Integration),
  libraryLoans: z.array(LibraryLoan),
  canteenBookings: z.array(CanteenBooking),
  canteenReservations: z.array(CanteenReservation),
  stars: z.array(StarRecord),
  visionSettings: VisionSettings,
  faceIdentities: z.array(FaceIdentity),
  faceEnrollments: z.array(FaceEnrollment),
  syncJobs: z.array(SyncJob),
  auditLogs: z.array(AuditLogEntry),
  systemLogs: z.array(SystemLogEntry),
});

/**
 * The stored state: every record in its shape, and the bonds between
 * records that reads rely on (a family kept by an admin, unique ids, and
 * references to records that are there).
 */
const StoredState = StoredStateShape.superRefine((state, ctx) => {
  if (state.family === null && state.users.length > 0) {
    ctx.addIssue({ code: "custom", path: ["family"], message: "People need their family" });
  }
  if (state.family !== null && !state.users.some((user) => user.active && user.permissions.includes("admin"))) {
    ctx.addIssue({ code: "custom", path: ["users"], message: "A family needs an active admin" });
  }
  for (const issue of referenceIssues(state)) ctx.addIssue({ code: "custom", path: issue.path.split("."), message: issue.message });
});
export type State = z.infer<typeof StoredState>;

export function emptyState(): State {
  return {
    schemaVersion: 1,
    family: null,
    users: [],
    sessions: [],
    passkeys: [],
    calendars: [],
    calendarAccounts: [],
    events: [],
    tasks: [],
    taskTemplates: [],
    routineTemplates: [],
    routines: [],
    timetables: [],
    timetableVersions: [],
    timetableEntries: [],
    timetableSuspensions: [],
    layouts: [],
    notes: [],
    weatherLocations: [],
    integrations: [],
    libraryLoans: [],
    canteenBookings: [],
    canteenReservations: [],
    stars: [],
    visionSettings: VisionSettings.parse({}),
    faceIdentities: [],
    faceEnrollments: [],
    syncJobs: [],
    auditLogs: [],
    systemLogs: [],
  };
}

/**
 * A state document checked whole. Collections it lacks (a document from
 * before they were kept) are taken as empty; anything else that does not fit
 * refuses the whole document.
 */
export function checkState(document: unknown): { state: State } | { issues: Array<{ path: string; message: string }> } {
  const filled = typeof document === "object" && document !== null && !Array.isArray(document) ? { ...emptyState(), ...document } : document;
  const result = StoredState.safeParse(filled);
  if (result.success) return { state: result.data };
  return { issues: result.error.issues.map((issue) => ({ path: issue.path.join("."), message: issue.message })) };
}
