// Everything the stand-in core keeps, as one document. Records are kept in
// their wire form wherever the contract has one; secrets only ever as hashes.
import type {
  AuditLogEntry,
  Calendar,
  CalendarEvent,
  CanteenBooking,
  CanteenReservation,
  DashboardLayout,
  DashboardScope,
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
  WeatherLocation,
  WidgetPosition,
  WidgetStatus,
  WidgetType,
} from "../contract.ts";
import { VisionSettings } from "../contract.ts";

export interface StoredUser extends User {
  /** scrypt hash of the PIN, or null when the person has none. */
  pinHash: string | null;
}

export interface StoredSession {
  /** SHA-256 of the token: the token itself is never stored. */
  tokenHash: string;
  userId: string;
  scope: SessionScope;
  createdAt: string;
}

export interface StoredPasskey extends Passkey {
  credentialId: string;
  /** The credential's public key, base64url. */
  publicKey: string;
  counter: number;
  revokedAt: string | null;
}

export interface StoredTask extends Task {
  createdBy: string | null;
  /** Who grabbed the task among those it was offered to; absent in data kept before claims were. */
  claimedBy?: string | null;
}

export type StoredEvent = Omit<CalendarEvent, "calendar">;

// A widget as stored: its render data is computed on every read.
export interface StoredWidget {
  id: string;
  layoutId: string;
  widgetType: WidgetType;
  title: string;
  position: WidgetPosition;
  enabled: boolean;
  status: WidgetStatus;
  settings: Record<string, unknown>;
  createdAt: string;
  updatedAt: string;
  /** Set only by a test control: the widget's data is sent in a shape the contract refuses. */
  invalidRenderData?: boolean;
}

export interface StoredLayout extends Omit<DashboardLayout, "widgets" | "scope"> {
  scope: DashboardScope;
  widgets: StoredWidget[];
}

export interface CalendarAccount {
  id: string;
  provider: "GOOGLE";
  externalAccountId: string;
  displayName: string;
  createdAt: string;
}

export interface StarRecord {
  id: string;
  userId: string;
  sourceType: "TASK";
  sourceId: string;
  sourceTitle: string;
  stars: number;
  occurredAt: string;
}

export interface State {
  schemaVersion: 1;
  family: Family | null;
  users: StoredUser[];
  sessions: StoredSession[];
  passkeys: StoredPasskey[];
  calendars: Calendar[];
  calendarAccounts: CalendarAccount[];
  events: StoredEvent[];
  tasks: StoredTask[];
  taskTemplates: TaskTemplate[];
  routineTemplates: RoutineTemplate[];
  routines: RoutineInstance[];
  timetables: Timetable[];
  timetableVersions: TimetableVersion[];
  timetableEntries: TimetableEntry[];
  timetableSuspensions: TimetableSuspension[];
  layouts: StoredLayout[];
  notes: NoteBoardItem[];
  weatherLocations: WeatherLocation[];
  integrations: Integration[];
  libraryLoans: LibraryLoan[];
  canteenBookings: CanteenBooking[];
  canteenReservations: CanteenReservation[];
  stars: StarRecord[];
  visionSettings: ReturnType<typeof VisionSettings.parse>;
  faceIdentities: FaceIdentity[];
  faceEnrollments: FaceEnrollment[];
  syncJobs: SyncJob[];
  auditLogs: AuditLogEntry[];
  systemLogs: SystemLogEntry[];
}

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
