import { ChevronLeft, ChevronRight } from "lucide-react";
import type { CalendarViewMode } from "../../contract";
import { cn } from "../../ui/cn";
import { CalendarMonthGrid } from "./CalendarMonthGrid";
import { CalendarTimeGrid } from "./CalendarTimeGrid";
import { CalendarYearGrid } from "./CalendarYearGrid";
import { rangeTitle, stepAnchor, type ViewEvent } from "./calendarModel";

export interface CalendarViewProps<E extends ViewEvent> {
  events: readonly E[];
  mode: CalendarViewMode;
  date: Date;
  canCreate: boolean;
  canEdit: boolean;
  canDelete: boolean;
  stickyHeaders?: boolean;
  compactEmptyRows?: boolean;
  onCreateEvent?: (start: Date) => void;
  onSelectEvent?: (event: E) => void;
  onDateChange: (date: Date) => void;
  onModeChange: (mode: CalendarViewMode) => void;
}

const MODES: ReadonlyArray<[CalendarViewMode, string]> = [
  ["DAY", "Tag"],
  ["WEEK", "Woche"],
  ["MONTH", "Monat"],
  ["YEAR", "Jahr"],
];

/** The one calendar layout: it holds no state; its owner keeps anchor and mode. */
export function CalendarView<E extends ViewEvent>(props: CalendarViewProps<E>) {
  const { mode, date, onDateChange, onModeChange } = props;
  // Sticky headers need a scroll area of their own: the body scrolls inside the view, both ways, below
  // its navigation, and the owner gives the view a bounded height.
  const scrolls = props.stickyHeaders !== false;
  return (
    <div className={cn("flex min-w-0 flex-col gap-3", scrolls && "min-h-0 flex-1")}>
      <div className="flex flex-wrap items-center gap-2">
        <button
          type="button"
          aria-label="Vorheriger Zeitraum"
          className="widget-action rounded-full p-2 text-slate-600 hover:bg-slate-100"
          onClick={() => onDateChange(stepAnchor(mode, date, -1))}
        >
          <ChevronLeft aria-hidden="true" className="size-5" />
        </button>
        <button
          type="button"
          aria-label="Nächster Zeitraum"
          className="widget-action rounded-full p-2 text-slate-600 hover:bg-slate-100"
          onClick={() => onDateChange(stepAnchor(mode, date, 1))}
        >
          <ChevronRight aria-hidden="true" className="size-5" />
        </button>
        <h2 data-testid="calendar-range-title" className="mr-auto text-lg font-semibold">
          {rangeTitle(mode, date)}
        </h2>
        <div className="flex rounded-xl bg-slate-100 p-1" role="group" aria-label="Ansicht">
          {MODES.map(([value, label]) => (
            <button
              key={value}
              type="button"
              aria-pressed={mode === value}
              className={cn(
                "widget-action rounded-lg px-3 py-1.5 text-sm font-semibold text-slate-600",
                mode === value && "bg-white text-slate-900 shadow",
              )}
              onClick={() => onModeChange(value)}
            >
              {label}
            </button>
          ))}
        </div>
      </div>
      <div data-testid="calendar-scroll-area" className={cn(scrolls && "min-h-0 flex-1 overflow-auto")}>
        <div className={cn(scrolls && "min-w-[48rem]")}>
          {mode === "YEAR" ? (
            <CalendarYearGrid date={date} onDateChange={onDateChange} onModeChange={onModeChange} />
          ) : mode === "MONTH" ? (
            <CalendarMonthGrid {...props} />
          ) : (
            <CalendarTimeGrid {...props} />
          )}
        </div>
      </div>
      <span className="sr-only">
        {`Berechtigungen: ${props.canEdit ? "edit" : "no-edit"} ${props.canDelete ? "delete" : "no-delete"}`}
      </span>
    </div>
  );
}
