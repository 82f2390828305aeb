// Calendars, their access lists and their events as the wire shows them.
import type { Calendar, CalendarAccessInput, CalendarEvent, CalendarInput, DashboardScope } from "../contract.ts";
import type { State, StoredEvent, StoredUser } from "../store/state.ts";
import { hasAnyPermission } from "../auth/permissions.ts";
import { newId } from "../time.ts";

export function eventView(state: State, event: StoredEvent): CalendarEvent {
  const calendar = state.calendars.find((candidate) => candidate.id === event.calendarId);
  if (!calendar) throw new Error(`event ${event.id} names no calendar`);
  const { access, ...withoutAccess } = calendar;
  return { ...event, calendar: withoutAccess };
}

export function accessList(calendarId: string, entries: CalendarAccessInput[]) {
  return entries.map((entry) => ({ id: newId("access"), calendarId, ...entry }));
}

/** A new calendar from a checked input record; one tied to an account counts as connected. */
export function newCalendar(familyId: string, input: ReturnType<typeof CalendarInput.parse>, now: string): Calendar {
  const id = newId("cal");
  return {
    id,
    familyId,
    name: input.name,
    color: input.color,
    provider: input.provider,
    externalId: input.externalId ?? null,
    calendarAccountId: input.calendarAccountId ?? null,
    readOnly: input.readOnly,
    selected: input.selected,
    active: input.active,
    isFamilyCalendar: input.isFamilyCalendar,
    syncStatus: "SYNCED",
    lastSyncAt: null,
    lastSyncError: null,
    accountStatus: input.calendarAccountId ? "CONNECTED" : null,
    createdAt: now,
    updatedAt: now,
    access: accessList(id, input.access),
  };
}

type Right = "canView" | "canCreate" | "canEdit" | "canDelete";

export function granted(calendar: Calendar, user: StoredUser, right: Right): boolean {
  return calendar.access.some((entry) => entry.userId === user.id && entry[right]);
}

/** Whether a person may create, change or delete events of a calendar. */
export function mayChangeEvents(calendar: Calendar, user: StoredUser, right: "canCreate" | "canEdit" | "canDelete"): boolean {
  const all = right === "canDelete" ? "calendar.deleteAll" : "calendar.editAll";
  return hasAnyPermission(user, ["admin.calendar", all]) || granted(calendar, user, right);
}

/** Live events overlapping a range (either end open), earliest first. */
export function eventsBetween(state: State, from: number | null, to: number | null): StoredEvent[] {
  return state.events
    .filter((event) => event.deletedAt === null)
    .filter((event) => (to === null || Date.parse(event.startAt) < to) && (from === null || Date.parse(event.endAt) > from))
    .sort((a, b) => Date.parse(a.startAt) - Date.parse(b.startAt));
}

/**
 * The calendars that may feed a dashboard: active ones, for the family's
 * dashboard those on the family's home screen, for a person's those the
 * person may see. A widget's chosen calendars are taken from these only.
 */
export function calendarsForScope(state: State, scope: DashboardScope): Calendar[] {
  return state.calendars.filter(
    (calendar) =>
      calendar.active &&
      (scope.type === "FAMILY"
        ? calendar.isFamilyCalendar
        : calendar.access.some((entry) => entry.userId === scope.userId && entry.canView)),
  );
}
