// Calendars, their events and the Google connection.
import * as z from "zod";
import {
  CalendarAccountStatus,
  CalendarProvider,
  ParticipantRole,
  RecurrenceEditScope,
  RecurrenceInstanceType,
  SyncStatus,
} from "./enums.js";
import { Id, integer, JsonValue, text, Timestamp, trimmedText } from "./primitives.js";

// The calendar page treats the category "AUTH_ERROR" as a lost connection.
export const CalendarSyncError = z.object({
  category: z.string(),
  message: z.string().nullable(),
  at: z.string(),
});
export type CalendarSyncError = z.infer<typeof CalendarSyncError>;

const accessShape = {
  userId: Id,
  canView: z.boolean(),
  canCreate: z.boolean(),
  canEdit: z.boolean(),
  canDelete: z.boolean(),
};

export const CalendarAccess = z.object({ id: Id, calendarId: Id, ...accessShape });
export type CalendarAccess = z.infer<typeof CalendarAccess>;

export const CalendarAccessInput = z.object(accessShape);
export type CalendarAccessInput = z.input<typeof CalendarAccessInput>;

export const Calendar = z.object({
  id: Id,
  familyId: Id,
  name: text({ min: 1, max: 160 }),
  color: z.string().nullable(),
  provider: CalendarProvider,
  externalId: z.string().nullable(),
  calendarAccountId: Id.nullable(),
  readOnly: z.boolean(),
  selected: z.boolean(),
  active: z.boolean(),
  isFamilyCalendar: z.boolean(),
  syncStatus: SyncStatus,
  lastSyncAt: z.string().nullable(),
  lastSyncError: CalendarSyncError.nullable(),
  accountStatus: CalendarAccountStatus.nullable(),
  createdAt: z.string(),
  updatedAt: z.string(),
  access: z.array(CalendarAccess),
});
export type Calendar = z.infer<typeof Calendar>;

const CalendarName = trimmedText({ min: 1, max: 160 });
const CalendarColor = trimmedText({ min: 1, max: 32 });

export const CalendarInput = z.object({
  name: CalendarName,
  color: CalendarColor.default("#2563eb"),
  provider: CalendarProvider.default("LOCAL"),
  externalId: trimmedText({ min: 1 }).nullable().optional(),
  calendarAccountId: Id.nullable().optional(),
  readOnly: z.boolean().default(false),
  selected: z.boolean().default(true),
  active: z.boolean().default(true),
  isFamilyCalendar: z.boolean().default(false),
  access: z.array(CalendarAccessInput).default([]),
});
export type CalendarInput = z.input<typeof CalendarInput>;

// A given access list replaces the whole list.
export const CalendarPatch = z.object({
  name: CalendarName.optional(),
  color: CalendarColor.nullable().optional(),
  readOnly: z.boolean().optional(),
  selected: z.boolean().optional(),
  active: z.boolean().optional(),
  isFamilyCalendar: z.boolean().optional(),
  access: z.array(CalendarAccessInput).optional(),
});
export type CalendarPatch = z.input<typeof CalendarPatch>;

export const CalendarEventParticipant = z.object({
  id: Id,
  calendarEventId: Id,
  userId: Id,
  role: ParticipantRole,
});
export type CalendarEventParticipant = z.infer<typeof CalendarEventParticipant>;

// An event carries its calendar without the access list; a list sent along is dropped.
export const EventCalendar = Calendar.omit({ access: true });
export type EventCalendar = z.infer<typeof EventCalendar>;

export const CalendarEvent = z.object({
  id: Id,
  familyId: Id,
  calendarId: Id,
  provider: CalendarProvider,
  externalId: z.string().nullable(),
  title: z.string(),
  description: z.string().nullable(),
  startAt: z.string(),
  endAt: z.string(),
  allDay: z.boolean(),
  location: z.string().nullable(),
  source: CalendarProvider,
  syncStatus: SyncStatus,
  externalUpdatedAt: z.string().nullable(),
  recurringEventId: z.string().nullable(),
  originalStartAt: z.string().nullable(),
  recurrenceRule: z.string().nullable(),
  recurrenceInstanceType: RecurrenceInstanceType,
  deletedAt: z.string().nullable(),
  conflict: JsonValue.nullable(),
  createdAt: z.string(),
  updatedAt: z.string(),
  version: integer(1),
  calendar: EventCalendar,
  participants: z.array(CalendarEventParticipant),
});
export type CalendarEvent = z.infer<typeof CalendarEvent>;

const EventTitle = trimmedText({ min: 1, max: 240 });

export const CalendarEventInput = z.object({
  title: EventTitle,
  description: z.string().nullable().optional(),
  startAt: Timestamp,
  endAt: Timestamp,
  allDay: z.boolean().default(false),
  location: z.string().nullable().optional(),
  participantUserIds: z.array(Id).default([]),
  assignedUserIds: z.array(Id).optional(),
  calendarId: Id,
});
export type CalendarEventInput = z.input<typeof CalendarEventInput>;

export const CalendarEventPatch = z.object({
  title: EventTitle.optional(),
  description: z.string().nullable().optional(),
  startAt: Timestamp.optional(),
  endAt: Timestamp.optional(),
  allDay: z.boolean().optional(),
  location: z.string().nullable().optional(),
  participantUserIds: z.array(Id).optional(),
  recurrenceEditScope: RecurrenceEditScope.default("THIS_INSTANCE"),
});
export type CalendarEventPatch = z.input<typeof CalendarEventPatch>;

export const GoogleCalendarEntry = z.object({
  id: z.string(),
  name: z.string(),
  color: z.string().nullable(),
  readOnly: z.boolean(),
  provider: CalendarProvider,
});
export type GoogleCalendarEntry = z.infer<typeof GoogleCalendarEntry>;

export const GoogleImportInput = z.object({
  provider: z.literal("GOOGLE"),
  calendars: z.array(
    CalendarInput.extend({
      provider: z.literal("GOOGLE"),
      externalId: trimmedText({ min: 1 }),
      calendarAccountId: Id,
    }),
  ),
});
export type GoogleImportInput = z.input<typeof GoogleImportInput>;

export const GoogleAuthUrl = z.object({ authUrl: z.string(), state: z.string(), redirectUri: z.string() });
export type GoogleAuthUrl = z.infer<typeof GoogleAuthUrl>;

export const GoogleConnection = z.object({
  accountId: z.string(),
  externalAccountId: z.string(),
  displayName: z.string(),
});
export type GoogleConnection = z.infer<typeof GoogleConnection>;

// The sign-in status carries at least a status text; the calendar page reads the rest.
export const GoogleOAuthStatus = z.looseObject({ status: z.string() });
export type GoogleOAuthStatus = z.infer<typeof GoogleOAuthStatus>;
