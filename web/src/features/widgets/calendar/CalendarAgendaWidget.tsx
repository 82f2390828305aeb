import type { CalendarWidgetData } from "../../../contract";
import { cn } from "../../../ui/cn";
import type { WidgetBodyProps } from "../../dashboard/widgetFramework";
import { agendaTimeLabel } from "./agendaLabels";
import { NewEventButton } from "./NewEventButton";
import { useCalendarWidgetDialog } from "./useCalendarWidgetDialog";

/** The next events of the chosen calendars, as the core selected and ordered them. */
export function CalendarAgendaWidget({ widget }: WidgetBodyProps) {
  const data = widget.widgetType === "calendar.agenda" ? (widget.renderData as CalendarWidgetData | null) : null;
  const adjustHeight = widget.widgetType === "calendar.agenda" && widget.settings.adjustHeight;
  const dialog = useCalendarWidgetDialog(data);
  if (!data) return <p className="text-sm text-slate-500">Termine werden geladen.</p>;
  return (
    <div className={cn("flex min-h-0 flex-col gap-2", !adjustHeight && "h-full")}>
      {dialog.canCreate && <NewEventButton onClick={() => dialog.create(new Date())} />}
      {data.events.length === 0 ? (
        <p className="text-sm text-slate-500">Keine anstehenden Termine.</p>
      ) : (
        <ul className={cn("flex flex-col gap-1", !adjustHeight && "min-h-0 flex-1 overflow-y-auto")}>
          {data.events.map((event) => (
            <li key={event.id}>
              <button
                type="button"
                data-testid={`calendar-widget-event-${event.id}`}
                className="widget-action w-full rounded-xl px-2 py-1.5 text-left hover:bg-slate-50"
                onClick={() => dialog.open(event)}
              >
                <span className="block truncate font-bold" style={{ color: event.calendar.color ?? "#0f172a" }}>
                  {event.title}
                </span>
                <span className="block truncate text-sm text-slate-600">{`${agendaTimeLabel(event)} - ${event.calendar.name}`}</span>
              </button>
            </li>
          ))}
        </ul>
      )}
      {dialog.element}
    </div>
  );
}
