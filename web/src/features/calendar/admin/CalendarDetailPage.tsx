import { ArrowLeft, Plus } from "lucide-react";
import { useState } from "react";
import { useNavigate, useParams } from "react-router";
import { queryKeys } from "../../../api/queryKeys";
import type { CalendarEvent, CalendarViewMode } from "../../../contract";
import { Button } from "../../../ui/Button";
import { Card } from "../../../ui/Card";
import { cn } from "../../../ui/cn";
import { RecordStatus } from "../../../ui/LoadedRecord";
import { recordState } from "../../../ui/recordState";
import { ParentPage } from "../../parent/ParentPage";
import { CalendarView } from "../CalendarView";
import { EventDialog, eventDialogHandlers, type EventDialogState } from "../EventDialog";
import { eventTimeText } from "../eventTimeText";
import { useEventMutations } from "../useEventMutations";
import { homeText, writabilityText } from "./calendarTexts";
import { useAdminCalendar, useUsers } from "./useCalendarAdmin";
import { listRange, useCalendarEntryList, useCalendarViewEvents } from "./useCalendarEvents";

/** In the parent area a series is one with a series id or an instance type; a rule alone does not count. */
const partOfSeries = (event: CalendarEvent) => event.recurringEventId !== null || event.recurrenceInstanceType !== "SINGLE";

export function CalendarDetailPage() {
  const { calendarId = "" } = useParams();
  const navigate = useNavigate();
  // The calendar decides what may be done here: nothing is offered before it has arrived.
  const calendarState = recordState(useAdminCalendar(calendarId));
  const calendar = calendarState.status === "loaded" ? calendarState.record : undefined;
  const users = useUsers().data ?? [];
  const [showView, setShowView] = useState(false);
  const [mode, setMode] = useState<CalendarViewMode>("WEEK");
  const [anchor, setAnchor] = useState(() => new Date());
  const [range] = useState(() => listRange(new Date()));
  const [dialog, setDialog] = useState<EventDialogState | null>(null);
  const entries = useCalendarEntryList(calendarId, range);
  const viewEvents = useCalendarViewEvents(calendarId, mode, anchor, showView).data ?? [];
  const readOnly = calendar?.readOnly ?? false;
  // A refused session asks for the parent sign-in through the guard, which keeps this page and its dialog.
  const mutations = useEventMutations({ onSuccess: () => setDialog(null), extraKeys: [queryKeys.calendar(calendarId)] });
  const edit = (event: CalendarEvent) => setDialog({ mode: "edit", event, recurrenceEditScope: "THIS_INSTANCE" });

  return (
    <ParentPage>
      <div className="flex flex-wrap items-center gap-4">
        <button
          type="button"
          data-testid="parent-back-button"
          onClick={() => void navigate(-1)}
          className="inline-flex min-h-12 items-center gap-2 rounded-xl px-3 font-semibold text-slate-700 hover:bg-slate-100"
        >
          <ArrowLeft aria-hidden="true" className="size-5" />
          Zurück
        </button>
        <div className="mr-auto">
          <h1 data-testid="calendar-detail-heading" className="text-3xl font-bold">
            {calendar?.name ?? "Kalender"}
          </h1>
          {calendar ? (
            <p className="text-sm text-slate-600">
              {`${calendar.provider} - ${homeText(calendar)} - ${writabilityText(calendar)} - ${calendar.syncStatus}`}
            </p>
          ) : (
            <RecordStatus state={calendarState} texts={{ loading: "Wird geladen...", failed: "Kalender konnte nicht geladen werden." }} />
          )}
        </div>
        <Button variant="secondary" disabled={!calendar} onClick={() => void navigate(`/parent/calendars/${encodeURIComponent(calendarId)}/edit`)}>
          Bearbeiten
        </Button>
        <Button data-testid="event-new-button" disabled={!calendar || readOnly} onClick={() => setDialog({ mode: "create", initialDate: new Date() })}>
          <Plus aria-hidden="true" className="size-5" />
          Neu
        </Button>
      </div>
      {/* The view scrolls inside the card, which fits the page area once scrolled to. */}
      {calendar && (
        <Card className={cn("flex flex-col gap-4", showView && "h-[calc(100dvh-var(--frame-bar-height)-2rem)] min-h-[24rem]")}>
          <div className="flex flex-wrap items-center justify-between gap-3">
            <h2 className="text-xl font-bold">{showView ? "Kalenderansicht" : "Einträge"}</h2>
            <div className="flex rounded-xl bg-slate-100 p-1">
              {(
                [
                  [false, "Terminliste"],
                  [true, "Full Calendar View"],
                ] as const
              ).map(([value, label]) => (
                <button
                  key={label}
                  type="button"
                  aria-pressed={showView === value}
                  className={cn("rounded-lg px-3 py-1.5 text-sm font-semibold text-slate-600", showView === value && "bg-white text-slate-900 shadow")}
                  onClick={() => setShowView(value)}
                >
                  {label}
                </button>
              ))}
            </div>
          </div>
          {showView ? (
            <CalendarView
              events={viewEvents}
              mode={mode}
              date={anchor}
              canCreate={!readOnly}
              canEdit={!readOnly}
              canDelete={!readOnly}
              onDateChange={setAnchor}
              onModeChange={setMode}
              onCreateEvent={(start) => setDialog({ mode: "create", initialDate: start })}
              onSelectEvent={edit}
            />
          ) : (
            <EntryList events={entries.data ?? []} loaded={!entries.isPending} onSelect={edit} />
          )}
        </Card>
      )}
      {calendar && (
        <EventDialog
          state={dialog}
          calendars={[calendar]}
          userOptions={users}
          readOnly={readOnly}
          canDelete={!readOnly}
          recurrenceInfo={dialog?.mode === "edit" ? { isRecurring: partOfSeries(dialog.event) } : undefined}
          {...eventDialogHandlers(mutations, setDialog)}
        />
      )}
    </ParentPage>
  );
}

function EntryList({ events, loaded, onSelect }: { events: CalendarEvent[]; loaded: boolean; onSelect: (event: CalendarEvent) => void }) {
  if (loaded && events.length === 0) return <p className="text-slate-500">Keine zukünftigen Einträge vorhanden.</p>;
  return (
    <ul className="flex flex-col divide-y divide-slate-100">
      {events.map((event) => (
        <li key={event.id}>
          <button
            type="button"
            data-testid={`event-row-${event.id}`}
            className="flex w-full items-center gap-4 rounded-xl px-3 py-3 text-left hover:bg-slate-50"
            onClick={() => onSelect(event)}
          >
            <span className="w-56 shrink-0 text-sm font-semibold text-slate-600">{eventTimeText(event, { startOnlyWithinDay: true })}</span>
            <span className="flex min-w-0 flex-1 flex-col">
              <span className="truncate font-semibold">{event.title}</span>
              {event.location && <span className="truncate text-sm text-slate-500">{event.location}</span>}
            </span>
            <span className="text-sm text-slate-500">{event.allDay ? "Ganztag" : "Termin"}</span>
          </button>
        </li>
      ))}
    </ul>
  );
}
