import type { ReactNode } from "react";
import type { CalendarEvent } from "../../contract";
import { Button } from "../../ui/Button";
import { eventTimeText } from "./eventTimeText";

const RECURRENCE_TEXT: Record<string, string> = {
  MASTER: "Terminserie",
  INSTANCE: "Einzeltermin einer Serie",
  EXCEPTION: "Geänderter Serientermin",
  CANCELLED_INSTANCE: "Abgesagter Serientermin",
};

export function recurrenceText(event: Pick<CalendarEvent, "recurrenceInstanceType">): string {
  if (event.recurrenceInstanceType === "SINGLE") return "Nein";
  return RECURRENCE_TEXT[event.recurrenceInstanceType] ?? "Ja";
}

function Box({ label, testId, children }: { label: string; testId: string; children: ReactNode }) {
  return (
    <div className="rounded-xl bg-slate-50 p-3">
      <p className="text-xs font-semibold uppercase text-slate-500">{label}</p>
      <p data-testid={testId} className="mt-1 whitespace-pre-line">
        {children}
      </p>
    </div>
  );
}

export function EventDetails({ event, onClose }: { event: CalendarEvent; onClose: () => void }) {
  return (
    <div className="flex flex-col gap-4">
      <div>
        <p className="text-xs font-semibold uppercase tracking-wide text-slate-500">{event.calendar.name}</p>
        <h3 className="text-2xl font-bold">{event.title}</h3>
      </div>
      <div className="grid gap-3 sm:grid-cols-3">
        <Box label="Zeit" testId="event-detail-time">
          {eventTimeText(event)}
        </Box>
        <Box label="Ort" testId="event-detail-location">
          {event.location || "-"}
        </Box>
        <Box label="Wiederholung" testId="event-detail-recurrence">
          {recurrenceText(event)}
        </Box>
      </div>
      {event.description && (
        <Box label="Beschreibung" testId="event-detail-description">
          {event.description}
        </Box>
      )}
      <div className="flex justify-end">
        <Button variant="secondary" onClick={onClose}>
          Schliessen
        </Button>
      </div>
    </div>
  );
}
