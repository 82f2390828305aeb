// The event dialog of a calendar widget with its requests. Loaded only when an
// event is opened or created: the dashboard draws the widget without it.
import type { Dispatch, SetStateAction } from "react";
import type { CalendarWidgetData } from "../../../contract";
import { EventDialog, heldDialogHandlers, heldDialogProps } from "../../calendar/EventDialog";
import type { HeldEventDialog } from "../../calendar/eventDialogChoice";
import { useProfiles } from "../../calendar/useCalendarPageData";
import { useEventMutations } from "../../calendar/useEventMutations";
import { useWidgetActions } from "../../dashboard/widgetFramework";

export type WidgetDialog = HeldEventDialog<CalendarWidgetData["calendars"][number]>;

export interface WidgetEventDialogProps {
  dialog: WidgetDialog;
  setDialog: Dispatch<SetStateAction<WidgetDialog | null>>;
}

export function WidgetEventDialog({ dialog, setDialog }: WidgetEventDialogProps) {
  const actions = useWidgetActions();
  const editing = dialog.state.mode === "create" || dialog.state.mode === "edit";
  const profiles = useProfiles(editing).data ?? [];
  const mutations = useEventMutations({
    onSuccess: () => setDialog(null),
    // The sign-in offers the page's person first, as every widget action's does.
    signIn: () => actions?.onRequireActionAuth() ?? Promise.resolve(false),
  });
  return <EventDialog {...heldDialogProps(dialog)} userOptions={profiles} {...heldDialogHandlers(mutations, setDialog)} />;
}
