import { useState } from "react";
import type { CalendarViewMode, CalendarWidgetData } from "../../../contract";
import { cn } from "../../../ui/cn";
import { CalendarView } from "../../calendar/CalendarView";
import type { WidgetBodyProps } from "../../dashboard/widgetFramework";
import { NewEventButton } from "./NewEventButton";
import { useCalendarWidgetDialog } from "./useCalendarWidgetDialog";

/** A day, week or month of the chosen calendars; mode and date live in the widget. */
export function CalendarViewWidget({ widget }: WidgetBodyProps) {
  const isView = widget.widgetType === "calendar.view";
  const data = isView ? (widget.renderData as CalendarWidgetData | null) : null;
  const defaultMode: CalendarViewMode = (isView && widget.settings.defaultViewMode) || "WEEK";
  const adjustHeight = isView && widget.settings.adjustHeight;
  const modeKey = `${widget.id}:${defaultMode}`;
  const [mode, setMode] = useState<CalendarViewMode>(defaultMode);
  const [modeFor, setModeFor] = useState(modeKey);
  const [date, setDate] = useState(() => new Date());
  // A new widget or a new default mode starts over at that mode.
  if (modeFor !== modeKey) {
    setModeFor(modeKey);
    setMode(defaultMode);
  }
  const dialog = useCalendarWidgetDialog(data);
  if (!data) return <p className="text-sm text-slate-500">Kalender wird geladen.</p>;
  return (
    <div className={cn("flex flex-col gap-2", !adjustHeight && "h-full min-h-0")}>
      {dialog.canCreate && <NewEventButton onClick={() => dialog.create(date)} />}
      <CalendarView
        events={data.events}
        mode={mode}
        date={date}
        canCreate={dialog.canCreate}
        canEdit={false}
        canDelete={false}
        stickyHeaders={!adjustHeight}
        compactEmptyRows
        onCreateEvent={dialog.create}
        onSelectEvent={dialog.open}
        onDateChange={setDate}
        onModeChange={setMode}
      />
      {dialog.element}
    </div>
  );
}
