import { useState } from "react";
import { Link } from "react-router";
import { useAuth } from "../../auth/authService";
import type { CalendarEvent, CalendarViewMode } from "../../contract";
import { usePermissions } from "../../session/permissionStore";
import { useSessionStore } from "../../session/sessionStore";
import { Card } from "../../ui/Card";
import { CalendarView } from "./CalendarView";
import { EventDialog, eventDialogHandlers, type EventDialogState } from "./EventDialog";
import { canDeleteEvent, canEditEvent, creatableCalendars } from "./eventPermissions";
import { useCalendars, useFamilyEvents, useProfiles } from "./useCalendarPageData";
import { useEventMutations } from "./useEventMutations";

const NO_EVENTS: CalendarEvent[] = [];

/** The family calendar at the kiosk, open to everyone; signed-in members edit where they may. */
export function CalendarPage() {
  const [mode, setMode] = useState<CalendarViewMode>("WEEK");
  const [anchor, setAnchor] = useState(() => new Date());
  const [dialog, setDialog] = useState<EventDialogState | null>(null);
  const token = useSessionStore((state) => state.sessionToken);
  const userId = useSessionStore((state) => state.sessionUserId);
  const permissions = usePermissions(userId);

  const events = useFamilyEvents(anchor).data ?? NO_EVENTS;
  const calendars = useCalendars(Boolean(userId)).data ?? [];
  const editing = dialog?.mode === "create" || dialog?.mode === "edit";
  const profiles = useProfiles(editing).data ?? [];
  const auth = useAuth();
  const mutations = useEventMutations({ token, onSuccess: () => setDialog(null), onSessionLost: () => auth.requestAuth() });

  const has = permissions.hasPermission;
  const known = userId ? calendars : [];
  const creatable = creatableCalendars(known, userId, has);
  const mayEdit = (event: CalendarEvent) => canEditEvent(event, known, userId, has);

  return (
    // As high as the page area: the calendar scrolls inside its card, with its day row and hour column in view.
    <main className="mx-auto flex h-full max-w-[90rem] flex-col gap-4 p-4 sm:p-6">
      <div className="flex items-center gap-4">
        <Link to="/" className="rounded-xl px-3 py-2 font-semibold text-blue-700 hover:bg-blue-50">
          Family Home
        </Link>
        <h1 className="text-3xl font-bold">Kalender</h1>
      </div>
      <Card className="flex min-h-[24rem] flex-1 flex-col p-3 sm:p-4">
        <CalendarView
          events={events}
          mode={mode}
          date={anchor}
          canCreate={creatable.length > 0}
          canEdit={false}
          canDelete={false}
          onDateChange={setAnchor}
          onModeChange={setMode}
          onCreateEvent={(start) => setDialog({ mode: "create", initialDate: start })}
          onSelectEvent={(event) =>
            setDialog(
              mayEdit(event)
                ? { mode: "edit", event, recurrenceEditScope: "THIS_INSTANCE" }
                : { mode: "readonly", event },
            )
          }
        />
      </Card>
      <EventDialog
        state={dialog}
        calendars={dialog?.mode === "create" ? creatable : known}
        userOptions={profiles}
        readOnly={
          dialog?.mode === "create" ? creatable.length === 0 : dialog?.mode === "edit" ? !mayEdit(dialog.event) : true
        }
        canDelete={dialog?.mode === "edit" && canDeleteEvent(dialog.event, known, userId, has)}
        {...eventDialogHandlers(mutations, setDialog)}
      />
    </main>
  );
}
