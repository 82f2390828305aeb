// The event dialog of a calendar widget: who the actor is, what they may do
// with the render data's calendars, and the requests of create, save and delete.
// Creating and editing need a session, asked for first as every widget action
// does (on a profile page for that person); a session the core refuses while
// the dialog is open asks for the sign-in again above it.
import { Suspense, useState } from "react";
import type { CalendarEvent, CalendarWidgetData } from "../../../contract";
import { lazyNamed } from "../../../lib/lazyNamed";
import { usePermissions } from "../../../session/permissionStore";
import type { EventDialogState } from "../../calendar/EventDialog";
import { canEditEvent, creatableCalendars } from "../../calendar/eventPermissions";
import { useWidgetActions } from "../../dashboard/widgetFramework";
import type { WidgetEventDialogProps } from "./WidgetEventDialog";

const WidgetEventDialog = lazyNamed<WidgetEventDialogProps, typeof import("./WidgetEventDialog")>(
  () => import("./WidgetEventDialog"),
  "WidgetEventDialog",
);

export function useCalendarWidgetDialog(data: CalendarWidgetData | null) {
  const actions = useWidgetActions();
  const actor = actions?.sessionUserId ?? actions?.actorUserId ?? null;
  const has = usePermissions(actor).hasPermission;
  const [dialog, setDialog] = useState<EventDialogState | null>(null);
  const calendars = data?.calendars ?? [];
  const creatable = creatableCalendars(calendars, actor, has);
  const mayEdit = (event: CalendarEvent) => canEditEvent(event, calendars, actor, has);

  const withSession = async (signedIn: () => void, declined?: () => void) => {
    if (!actions || actions.sessionToken || (await actions.onRequireActionAuth())) signedIn();
    else declined?.();
  };
  const open = (event: CalendarEvent) => {
    const details = () => setDialog({ mode: "readonly", event });
    // Declining the sign-in still shows the event, as it is shown to everyone.
    if (mayEdit(event)) void withSession(() => setDialog({ mode: "edit", event, recurrenceEditScope: "THIS_INSTANCE" }), details);
    else details();
  };
  const create = (initialDate: Date) => void withSession(() => setDialog({ mode: "create", initialDate }));

  const element = dialog && (
    <Suspense fallback={null}>
      <WidgetEventDialog dialog={dialog} setDialog={setDialog} calendars={calendars} creatable={creatable} mayEdit={mayEdit} has={has} actor={actor} />
    </Suspense>
  );
  return { canCreate: creatable.length > 0, open, create, element };
}
