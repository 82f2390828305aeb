// The event dialog of a calendar widget with its requests. Loaded only when an
// event is opened or created: the dashboard draws the widget without it.
import type { Dispatch, SetStateAction } from "react";
import type { CalendarEvent, CalendarWidgetData } from "../../../contract";
import { EventDialog, eventDialogHandlers, type EventDialogState } from "../../calendar/EventDialog";
import { canDeleteEvent, type HasPermission } from "../../calendar/eventPermissions";
import { useProfiles } from "../../calendar/useCalendarPageData";
import { useEventMutations } from "../../calendar/useEventMutations";
import { useWidgetActions } from "../../dashboard/widgetFramework";

export interface WidgetEventDialogProps {
  dialog: EventDialogState;
  setDialog: Dispatch<SetStateAction<EventDialogState | null>>;
  calendars: CalendarWidgetData["calendars"];
  creatable: CalendarWidgetData["calendars"];
  mayEdit: (event: CalendarEvent) => boolean;
  has: HasPermission;
  actor: string | null;
}

export function WidgetEventDialog({ dialog, setDialog, calendars, creatable, mayEdit, has, actor }: WidgetEventDialogProps) {
  const actions = useWidgetActions();
  const editing = dialog.mode === "create" || dialog.mode === "edit";
  const profiles = useProfiles(editing).data ?? [];
  const mutations = useEventMutations({
    token: actions?.sessionToken ?? null,
    onSuccess: () => setDialog(null),
    onSessionLost: () => actions?.onRequireActionAuth(),
  });
  return (
    <EventDialog
      state={dialog}
      calendars={dialog.mode === "create" ? creatable : calendars}
      userOptions={profiles}
      readOnly={dialog.mode === "create" ? creatable.length === 0 : !(dialog.mode === "edit" && mayEdit(dialog.event))}
      canDelete={dialog.mode === "edit" && canDeleteEvent(dialog.event, calendars, actor, has)}
      {...eventDialogHandlers(mutations, setDialog)}
    />
  );
}
