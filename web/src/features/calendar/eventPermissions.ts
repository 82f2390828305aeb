// Who may create, change and delete events: the calendar's access list and
// the person's permission keys together ("admin" implies every key).
import type { CalendarAccess, CalendarEvent, PermissionKey } from "../../contract";

export interface AccessCalendar {
  id: string;
  readOnly: boolean;
  access: ReadonlyArray<Pick<CalendarAccess, "userId" | "canView" | "canCreate" | "canEdit" | "canDelete">>;
}

export type HasPermission = (key: PermissionKey) => boolean;

export function creatableCalendars<C extends AccessCalendar>(calendars: readonly C[], userId: string | null, has: HasPermission): C[] {
  if (!userId || !has("calendar.create")) return [];
  return calendars.filter((calendar) => !calendar.readOnly && calendar.access.some((entry) => entry.userId === userId && entry.canCreate));
}

function mayChange(
  event: Pick<CalendarEvent, "calendarId" | "participants">,
  calendars: readonly AccessCalendar[],
  userId: string | null,
  has: HasPermission,
  right: "canEdit" | "canDelete",
  all: PermissionKey,
  own: PermissionKey,
): boolean {
  if (!userId) return false;
  const calendar = calendars.find((candidate) => candidate.id === event.calendarId);
  if (!calendar || calendar.readOnly) return false;
  if (!calendar.access.some((entry) => entry.userId === userId && entry[right])) return false;
  if (has(all)) return true;
  return has(own) && event.participants.some((participant) => participant.userId === userId);
}

export function canEditEvent(event: Pick<CalendarEvent, "calendarId" | "participants">, calendars: readonly AccessCalendar[], userId: string | null, has: HasPermission): boolean {
  return mayChange(event, calendars, userId, has, "canEdit", "calendar.editAll", "calendar.editOwn");
}

export function canDeleteEvent(event: Pick<CalendarEvent, "calendarId" | "participants">, calendars: readonly AccessCalendar[], userId: string | null, has: HasPermission): boolean {
  return mayChange(event, calendars, userId, has, "canDelete", "calendar.deleteAll", "calendar.deleteOwn");
}
