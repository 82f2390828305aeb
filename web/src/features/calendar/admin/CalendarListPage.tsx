import { Plus, RefreshCw } from "lucide-react";
import { useState } from "react";
import { useNavigate } from "react-router";
import type { Calendar } from "../../../contract";
import { Button } from "../../../ui/Button";
import { Card } from "../../../ui/Card";
import { ConfirmDialog } from "../../../ui/ConfirmDialog";
import { ParentBackLink } from "../../parent/ParentBackLink";
import { ParentPage } from "../../parent/ParentPage";
import { CalendarCard } from "./CalendarCard";
import { removalQuestion } from "./calendarTexts";
import { useAdminCalendars, useDeleteCalendar, useSyncCalendar, useUsers } from "./useCalendarAdmin";
import { ReconnectPoll, useReconnectFlows } from "./useReconnectFlows";

export function CalendarListPage() {
  const navigate = useNavigate();
  const calendars = useAdminCalendars();
  const users = useUsers().data ?? [];
  const sync = useSyncCalendar();
  const [removing, setRemoving] = useState<Calendar | null>(null);
  const remove = useDeleteCalendar(() => setRemoving(null));
  const reconnect = useReconnectFlows();
  const list = calendars.data ?? [];

  return (
    <ParentPage>
      <div className="flex flex-wrap items-center gap-4">
        <ParentBackLink to="/parents" />
        <h1 className="mr-auto text-3xl font-bold">Kalenderverwaltung</h1>
        <Button data-testid="calendars-new-button" onClick={() => void navigate("/parent/calendars/new")}>
          <Plus aria-hidden="true" className="size-5" />
          Neuen Kalender einfügen
        </Button>
      </div>
      <Card className="flex flex-col gap-4">
        <div className="flex items-center justify-between gap-4">
          <h2 className="text-xl font-bold">Alle Kalender</h2>
          <Button variant="secondary" onClick={() => void calendars.refetch()}>
            <RefreshCw aria-hidden="true" className="size-5" />
            Aktualisieren
          </Button>
        </div>
        {calendars.isSuccess && list.length === 0 && <p className="text-slate-500">Noch keine Kalender vorhanden.</p>}
        <div className="grid gap-3 lg:grid-cols-2">
          {list.map((calendar) => (
            <CalendarCard
              key={calendar.id}
              calendar={calendar}
              users={users}
              syncing={sync.isPendingFor(calendar.id)}
              reconnect={reconnect}
              onSync={() => sync.mutate(calendar.id)}
              onDelete={() => setRemoving(calendar)}
            />
          ))}
        </div>
      </Card>
      {reconnect.waiting.map(({ accountId, state }) => (
        <ReconnectPoll key={`${accountId}-${state}`} accountId={accountId} state={state} finish={reconnect.finish} />
      ))}
      <ConfirmDialog
        isOpen={removing !== null}
        title="Kalender entfernen?"
        message={removing ? removalQuestion(removing) : ""}
        confirmLabel="Entfernen"
        cancelLabel="Abbrechen"
        variant="danger"
        isPending={remove.isPending}
        onConfirm={() => removing && remove.mutate(removing.id)}
        onCancel={() => setRemoving(null)}
      />
    </ParentPage>
  );
}
