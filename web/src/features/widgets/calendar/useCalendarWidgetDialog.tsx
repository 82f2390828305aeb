// The event dialog of a calendar widget: who the actor is, what they may do
// with the render data's calendars, and the requests of create, save and delete.
// Creating and editing need a session, asked for first as every widget action
// does (on a profile page for that person); a session the core refuses while
// the dialog is open asks for the sign-in again above it.
import { useState } from "react";
import type { CalendarEvent, CalendarWidgetData } from "../../../contract";
import { usePermissions } from "../../../session/permissionStore";
import { EventDialog, type EventDialogState } from "../../calendar/EventDialog";
import { canDeleteEvent, canEditEvent, creatableCalendars } from "../../calendar/eventPermissions";
import { useProfiles } from "../../calendar/useCalendarPageData";
import { useEventMutations } from "../../calendar/useEventMutations";
import { useWidgetActions } from "../../dashboard/widgetFramework";

export function useCalendarWidgetDialog(data: CalendarWidgetData | null) {
  const actions = useWidgetActions();
  const actor = actions?.sessionUserId ?? actions?.actorUserId ?? null;
  const has = usePermissions(actor).hasPermission;
  const [dialog, setDialog] = useState<EventDialogState | null>(null);
  const calendars = data?.calendars ?? [];
  const creatable = creatableCalendars(calendars, actor, has);
  const editing = dialog?.mode === "create" || dialog?.mode === "edit";
  const profiles = useProfiles(editing).data ?? [];
  const mutations = useEventMutations({
    token: actions?.sessionToken ?? null,
    onSuccess: () => setDialog(null),
    onSessionLost: () => actions?.onRequireActionAuth(),
  });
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

  const element = (
    <EventDialog
      state={dialog}
      calendars={dialog?.mode === "create" ? creatable : calendars}
      userOptions={profiles}
      readOnly={dialog?.mode === "create" ? creatable.length === 0 : !(dialog?.mode === "edit" && mayEdit(dialog.event))}
      canDelete={dialog?.mode === "edit" && canDeleteEvent(dialog.event, calendars, actor, has)}
      onRecurrenceEditScopeChange={(scope) =>
        setDialog((current) => (current?.mode === "edit" ? { ...current, recurrenceEditScope: scope } : current))
      }
      onCreate={mutations.onCreate}
      onSave={mutations.onSave}
      onDelete={mutations.onDelete}
      onClose={() => setDialog(null)}
    />
  );
  return { canCreate: creatable.length > 0, open, create, element };
}
