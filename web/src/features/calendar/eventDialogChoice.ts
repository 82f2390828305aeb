// Which event dialog opens, and what it offers, for the person acting when it
// opens. The choice is made once and kept with the dialog: a session that
// ends while the dialog is open (the core refused it, the sign-in was closed)
// leaves the form as it was, and "Speichern" asks for the sign-in again
// instead of the form turning grey with an empty "Kalender".
import type { CalendarEvent } from "../../contract";
import type { EventDialogState } from "./EventDialog";
import type { EventFormCalendar } from "./EventForm";
import { canDeleteEvent, canEditEvent, creatableCalendars, type AccessCalendar, type HasPermission } from "./eventPermissions";

export type DialogCalendar = AccessCalendar & EventFormCalendar;

/** What a tap asks for: a new event, or an event to look at or change. */
export type EventDialogRequest = { mode: "create"; initialDate?: Date } | { mode: "open"; event: CalendarEvent };

/** The dialog with what it offers, as chosen when it opened. */
export interface HeldEventDialog<C extends DialogCalendar = DialogCalendar> {
  state: EventDialogState;
  calendars: readonly C[];
  readOnly: boolean;
  canDelete: boolean;
}

/**
 * The dialog for `userId`: a create dialog only for someone who may create
 * (null otherwise), an event in the form for someone who may change it, and
 * its details for everyone else.
 */
export function chooseEventDialog<C extends DialogCalendar>(
  request: EventDialogRequest,
  calendars: readonly C[],
  userId: string | null,
  has: HasPermission,
): HeldEventDialog<C> | null {
  if (request.mode === "create") {
    const creatable = creatableCalendars(calendars, userId, has);
    if (creatable.length === 0) return null;
    return { state: { mode: "create", initialDate: request.initialDate }, calendars: creatable, readOnly: false, canDelete: false };
  }
  const { event } = request;
  if (!canEditEvent(event, calendars, userId, has)) return { state: { mode: "readonly", event }, calendars, readOnly: true, canDelete: false };
  return {
    state: { mode: "edit", event, recurrenceEditScope: "THIS_INSTANCE" },
    calendars,
    readOnly: false,
    canDelete: canDeleteEvent(event, calendars, userId, has),
  };
}
