import type { CalendarViewMode } from "../../contract";
import { localDateKey } from "../../lib/dateKeys";
import { cn } from "../../ui/cn";
import { clockText, eventColor, eventFallsOnDay, monthCellEvents, shownDays, type ViewEvent } from "./calendarModel";

interface CalendarMonthGridProps<E extends ViewEvent> {
  events: readonly E[];
  date: Date;
  compactEmptyRows?: boolean;
  onSelectEvent?: (event: E) => void;
  onDateChange: (date: Date) => void;
  onModeChange: (mode: CalendarViewMode) => void;
}

export function CalendarMonthGrid<E extends ViewEvent>({
  events,
  date,
  compactEmptyRows = false,
  onSelectEvent,
  onDateChange,
  onModeChange,
}: CalendarMonthGridProps<E>) {
  const todayKey = localDateKey();
  return (
    <div className="grid grid-cols-7 gap-px overflow-hidden rounded-2xl border border-slate-200 bg-slate-200">
      {shownDays("MONTH", date).map((day) => {
        const key = localDateKey(day);
        const chips = monthCellEvents(events, day);
        const empty = !events.some((event) => eventFallsOnDay(event, day));
        return (
          <div
            key={key}
            className={cn(
              "flex min-w-0 flex-col gap-1 p-1.5",
              compactEmptyRows && empty ? "min-h-20" : "min-h-32",
              day.getMonth() === date.getMonth() ? "bg-white" : "bg-slate-50 text-slate-500",
            )}
          >
            <button
              type="button"
              data-testid={`calendar-month-day-${key}`}
              className={cn(
                "widget-action flex size-7 items-center justify-center self-start rounded-full text-sm font-semibold hover:bg-slate-100",
                key === todayKey && "bg-amber-400 text-slate-900 hover:bg-amber-300",
              )}
              onClick={() => {
                onDateChange(day);
                onModeChange("DAY");
              }}
            >
              {day.getDate()}
            </button>
            {chips.map((event) => (
              <button
                key={event.id}
                type="button"
                data-testid={`calendar-widget-event-${event.id}`}
                title={event.title}
                className={cn(
                  "widget-action truncate rounded-md px-1.5 py-0.5 text-left text-xs font-medium text-white",
                  !event.allDay && "ml-2",
                )}
                style={{ backgroundColor: eventColor(event) }}
                onClick={() => onSelectEvent?.(event)}
              >
                {event.allDay ? event.title : `${clockText(event.startAt)} ${event.title}`}
              </button>
            ))}
          </div>
        );
      })}
    </div>
  );
}
