import type { KeyboardEvent } from "react";
import { localDateKey } from "../../lib/dateKeys";
import { cardAction } from "../../ui/cardAction";
import { cn } from "../../ui/cn";
import {
  allDayFallsOn,
  clockText,
  eventColor,
  FIRST_HOUR,
  FIRST_SLOT_ROW,
  HOURS,
  shownDays,
  SLOTS_PER_HOUR,
  timedEventInHour,
  timedEventStartsInHour,
  timeGridSegments,
  type ViewEvent,
} from "./calendarModel";
import type { CalendarViewProps } from "./CalendarView";

// An hour cell's height is that of its twelve slot rows (5 rem, or 2.5 rem when
// compacted); a min-height of its own would overlap the next hour by a rounding error.
const HOUR_PX = 80;
const COMPACT_HOUR_PX = 40;

function activateOnKey(action: () => void) {
  return (event: KeyboardEvent) => {
    if (event.key === "Enter" || event.key === " ") {
      event.preventDefault();
      action();
    }
  };
}

/** A cell that selects the event it holds or creates one; without either it is inert. */
function SlotCell({
  testId,
  enabled,
  onActivate,
  className,
  style,
  children,
}: {
  testId: string;
  enabled: boolean;
  onActivate: () => void;
  className?: string;
  style?: React.CSSProperties;
  children?: React.ReactNode;
}) {
  return (
    <div
      role="button"
      data-testid={testId}
      tabIndex={enabled ? 0 : -1}
      aria-disabled={enabled ? undefined : true}
      className={cn("widget-action border-b border-l border-slate-200 bg-white", enabled && "cursor-pointer hover:bg-slate-50", className)}
      style={style}
      onClick={enabled ? onActivate : undefined}
      onKeyDown={enabled ? activateOnKey(onActivate) : undefined}
    >
      {children}
    </div>
  );
}

export function CalendarTimeGrid<E extends ViewEvent>({
  events,
  mode,
  date,
  canCreate,
  stickyHeaders = true,
  compactEmptyRows = false,
  onCreateEvent,
  onSelectEvent,
  onDateChange,
}: CalendarViewProps<E>) {
  const days = shownDays(mode, date);
  const keys = days.map(localDateKey);
  const todayKey = localDateKey();
  const timed = events.filter((event) => !event.allDay);
  const allDay = events.filter((event) => event.allDay);
  const busyHours = new Set(HOURS.filter((hour) => days.some((day) => timed.some((event) => timedEventInHour(event, day, hour)))));
  const anyAllDay = keys.some((key) => allDay.some((event) => allDayFallsOn(event, key)));
  const compactHour = (hour: number) => compactEmptyRows && !busyHours.has(hour);
  const rows = HOURS.map((hour) => `repeat(${SLOTS_PER_HOUR}, ${(compactHour(hour) ? COMPACT_HOUR_PX : HOUR_PX) / SLOTS_PER_HOUR}px)`);
  const columns = mode === "DAY" ? "5rem minmax(0, 1fr)" : "5rem repeat(7, minmax(7rem, 1fr))";
  const select = (event: E) => onSelectEvent?.(event);
  const stickyTop = stickyHeaders && "sticky top-0 z-20";
  const stickyLeft = stickyHeaders && "sticky left-0 z-10";

  return (
    <div
      className="grid rounded-2xl border border-slate-200 bg-slate-50"
      style={{ gridTemplateColumns: columns, gridTemplateRows: `minmax(4rem, auto) auto ${rows.join(" ")}` }}
    >
      <div className={cn("border-b border-slate-200 bg-slate-50", stickyTop, stickyHeaders && "left-0 z-30")} style={{ gridRow: 1, gridColumn: 1 }} />
      {days.map((day, index) => (
        <button
          key={`head-${keys[index]}`}
          type="button"
          data-testid={`calendar-day-header-${keys[index]}`}
          className={cn(
            "widget-action flex flex-col items-center justify-center border-b border-l border-slate-200 bg-slate-50 py-1 hover:bg-slate-100",
            keys[index] === todayKey && "bg-amber-200 hover:bg-amber-300",
            stickyTop,
          )}
          style={{ gridRow: 1, gridColumn: index + 2 }}
          onClick={() => onDateChange(day)}
        >
          <span className="text-xs font-semibold uppercase text-slate-600">
            {day.toLocaleDateString("de-DE", { weekday: "short" })}
          </span>
          <span className="text-lg font-bold">{day.getDate()}</span>
        </button>
      ))}

      <div
        className={cn(
          "flex items-start border-b border-slate-200 bg-slate-50 px-2 py-1 text-xs font-semibold text-slate-500",
          compactEmptyRows && !anyAllDay ? "min-h-10" : "min-h-16",
          stickyLeft,
        )}
        style={{ gridRow: 2, gridColumn: 1 }}
      >
        Ganztag
      </div>
      {days.map((day, index) => {
        const dayEvents = allDay.filter((event) => allDayFallsOn(event, keys[index]));
        const first = dayEvents[0];
        return (
          <SlotCell
            key={`allday-${keys[index]}`}
            testId={`calendar-allday-slot-${keys[index]}`}
            enabled={Boolean(first) || canCreate}
            onActivate={() => (first ? select(first) : onCreateEvent?.(day))}
            className="flex flex-col gap-1 p-1"
            style={{ gridRow: 2, gridColumn: index + 2 }}
          >
            {dayEvents.map((event) => (
              <button
                key={event.id}
                type="button"
                data-testid={`calendar-widget-event-${event.id}`}
                title={event.title}
                className="widget-action w-full truncate rounded-md px-2 py-0.5 text-left text-xs font-medium text-white"
                style={{ backgroundColor: eventColor(event) }}
                {...cardAction(() => select(event))}
              >
                {event.title}
              </button>
            ))}
          </SlotCell>
        );
      })}

      {HOURS.map((hour) => {
        const row = `${FIRST_SLOT_ROW + (hour - FIRST_HOUR) * SLOTS_PER_HOUR} / span ${SLOTS_PER_HOUR}`;
        const label = `${String(hour).padStart(2, "0")}:00`;
        return [
          <div
            key={`label-${hour}`}
            data-testid={`calendar-hour-label-${String(hour).padStart(2, "0")}`}
            className={cn("border-b border-slate-200 bg-slate-50 px-2 pt-1 text-xs text-slate-500", stickyLeft)}
            style={{ gridRow: row, gridColumn: 1 }}
          >
            {label}
          </div>,
          ...days.map((day, index) => {
            const starting = timed.find((event) => timedEventStartsInHour(event, day, hour));
            return (
              <SlotCell
                key={`slot-${keys[index]}-${hour}`}
                testId={`calendar-hour-slot-${keys[index]}-${String(hour).padStart(2, "0")}`}
                enabled={Boolean(starting) || canCreate}
                onActivate={() =>
                  starting ? select(starting) : onCreateEvent?.(new Date(day.getFullYear(), day.getMonth(), day.getDate(), hour))
                }
                style={{ gridRow: row, gridColumn: index + 2 }}
              />
            );
          }),
        ];
      })}

      {timeGridSegments(timed, days).map((segment) => (
        <button
          key={`${segment.event.id}-${segment.dayIndex}`}
          type="button"
          data-testid={`calendar-widget-event-${segment.event.id}`}
          title={segment.event.title}
          className="widget-action relative z-[5] overflow-hidden rounded-md px-1.5 py-0.5 text-left text-xs font-medium leading-tight text-white shadow-sm"
          style={{
            gridRow: `${segment.rowStart} / span ${segment.rowSpan}`,
            gridColumn: segment.dayIndex + 2,
            width: `calc(${100 / segment.laneCount}% - 0.5rem)`,
            marginLeft: `calc(${(segment.laneIndex * 100) / segment.laneCount}% + 0.25rem)`,
            marginRight: "0.25rem",
            backgroundColor: eventColor(segment.event),
          }}
          onClick={() => select(segment.event)}
        >
          {`${clockText(segment.event.startAt)} - ${clockText(segment.event.endAt)} ${segment.event.title}`}
        </button>
      ))}
    </div>
  );
}
