import { useState } from "react";
import { Link } from "react-router";
import { useAuth } from "../../auth/authService";
import type { CalendarEvent, CalendarViewMode } from "../../contract";
import { usePermissions } from "../../session/permissionStore";
import { useSessionStore } from "../../session/sessionStore";
import { Card } from "../../ui/Card";
import { CalendarView } from "./CalendarView";
import { EventDialog, heldDialogHandlers, heldDialogProps } from "./EventDialog";
import { chooseEventDialog, type HeldEventDialog } from "./eventDialogChoice";
import { creatableCalendars } from "./eventPermissions";
import { useCalendars, useFamilyEvents, useProfiles } from "./useCalendarPageData";
import { useEventMutations } from "./useEventMutations";

const NO_EVENTS: CalendarEvent[] = [];

/** The family calendar at the kiosk, open to everyone; signed-in members edit where they may. */
export function CalendarPage() {
  const [mode, setMode] = useState<CalendarViewMode>("WEEK");
  const [anchor, setAnchor] = useState(() => new Date());
  const [dialog, setDialog] = useState<HeldEventDialog | null>(null);
  const userId = useSessionStore((state) => state.sessionUserId);
  const permissions = usePermissions(userId);

  const events = useFamilyEvents(anchor).data ?? NO_EVENTS;
  const calendars = useCalendars(Boolean(userId)).data ?? [];
  const editing = dialog?.state.mode === "create" || dialog?.state.mode === "edit";
  const profiles = useProfiles(editing).data ?? [];
  const auth = useAuth();
  const mutations = useEventMutations({ onSuccess: () => setDialog(null), signIn: () => auth.requestAuth() });

  const has = permissions.hasPermission;
  const known = userId ? calendars : [];
  const creatable = creatableCalendars(known, userId, has);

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
          onCreateEvent={(start) => setDialog(chooseEventDialog({ mode: "create", initialDate: start }, known, userId, has))}
          onSelectEvent={(event) => setDialog(chooseEventDialog({ mode: "open", event }, known, userId, has))}
        />
      </Card>
      {/* What the dialog offers was chosen when it opened, for whoever was signed in then. */}
      <EventDialog {...heldDialogProps(dialog)} userOptions={profiles} {...heldDialogHandlers(mutations, setDialog)} />
    </main>
  );
}
