// The event dialog of a calendar widget: who the actor is, what they may do
// with the render data's calendars, and the requests of create, save and delete.
// Creating and editing need a session, asked for first as every widget action
// does (on a profile page for that person); whoever then signs in decides the
// dialog, which is chosen for them once their rights are known. A session the
// core refuses while the dialog is open asks for the sign-in again above it.
import { Suspense, useState } from "react";
import type { CalendarEvent, CalendarWidgetData } from "../../../contract";
import { lazyNamed } from "../../../lib/lazyNamed";
import { listHasPermission, usePermissions, userPermissions } from "../../../session/permissionStore";
import { useSessionStore } from "../../../session/sessionStore";
import { chooseEventDialog, type EventDialogRequest } from "../../calendar/eventDialogChoice";
import { canEditEvent, creatableCalendars } from "../../calendar/eventPermissions";
import { useWidgetActions } from "../../dashboard/widgetFramework";
import type { WidgetDialog, WidgetEventDialogProps } from "./WidgetEventDialog";

const WidgetEventDialog = lazyNamed<WidgetEventDialogProps, typeof import("./WidgetEventDialog")>(
  () => import("./WidgetEventDialog"),
  "WidgetEventDialog",
);

export function useCalendarWidgetDialog(data: CalendarWidgetData | null) {
  const actions = useWidgetActions();
  const actor = actions?.sessionUserId ?? actions?.actorUserId ?? null;
  const has = usePermissions(actor).hasPermission;
  const [dialog, setDialog] = useState<WidgetDialog | null>(null);
  const calendars = data?.calendars ?? [];
  const creatable = creatableCalendars(calendars, actor, has);

  /** The dialog for the person acting now: the session's, or the page's while nobody is signed in. */
  const request = async (wanted: EventDialogRequest, needsSession: boolean) => {
    if (!needsSession || !actions || actions.sessionToken) {
      setDialog(chooseEventDialog(wanted, calendars, actor, has));
      return;
    }
    if (!(await actions.onRequireActionAuth())) {
      // Declining the sign-in still shows the event, as it is shown to everyone.
      if (wanted.mode === "open") setDialog(chooseEventDialog(wanted, calendars, null, () => false));
      return;
    }
    const signedIn = useSessionStore.getState().sessionUserId;
    const keys = signedIn ? await userPermissions(signedIn) : [];
    setDialog(chooseEventDialog(wanted, calendars, signedIn, (key) => listHasPermission(keys, key)));
  };
  const open = (event: CalendarEvent) => void request({ mode: "open", event }, canEditEvent(event, calendars, actor, has));
  const create = (initialDate: Date) => void request({ mode: "create", initialDate }, true);

  const element = dialog && (
    <Suspense fallback={null}>
      <WidgetEventDialog dialog={dialog} setDialog={setDialog} />
    </Suspense>
  );
  return { canCreate: creatable.length > 0, open, create, element };
}
