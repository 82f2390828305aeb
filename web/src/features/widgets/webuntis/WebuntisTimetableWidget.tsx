// The timetable of an outside WebUntis account, fetched by the core, with
// substitutions, cancellations and moved lessons and a dialog per lesson.
import { useState } from "react";
import type { WebuntisLesson } from "../../../contract";
import type { WidgetBodyProps } from "../../dashboard/widgetFramework";
import { clockText } from "../shared/germanFormats";
import { WidgetNote } from "../shared/WidgetNote";
import { LessonDetailDialog } from "./LessonDetailDialog";
import { weekColumns } from "./webuntisGrid";
import { DayList, TimeGridView, WeekGrid } from "./WebuntisViews";

export function WebuntisTimetableWidget({ widget }: WidgetBodyProps) {
  const [open, setOpen] = useState<WebuntisLesson | null>(null);
  if (widget.widgetType !== "timetable.webuntis") return null;
  if (widget.status === "CONFIG_REQUIRED") {
    return <WidgetNote>Bitte WebUntis-Verbindung unter Elternmodus → Externe Verbindungen anlegen und dort im Widget-Dropdown aktivieren.</WidgetNote>;
  }
  const data = widget.renderData;
  if (!data) return <WidgetNote>Stundenplan wird geladen.</WidgetNote>;
  const settings = widget.settings;
  if (data.days.length === 0) {
    const text =
      widget.status === "UNAVAILABLE"
        ? "Stundenplan derzeit nicht verfügbar."
        : settings.view === "DAY"
          ? "Keine Stunden."
          : "Keine Stunden im Zeitraum.";
    return <WidgetNote>{text}</WidgetNote>;
  }

  const view = { highlightChanges: settings.highlightChanges, onOpen: setOpen };
  let body;
  if (settings.orientation === "VERTICAL" || settings.view === "DAY") body = <DayList days={data.days} {...view} />;
  else if (settings.separateTimes) body = <TimeGridView columns={weekColumns(data.days)} {...view} />;
  else body = <WeekGrid columns={weekColumns(data.days)} {...view} />;

  return (
    <div className="flex h-full flex-col gap-3">
      <div className="flex flex-wrap items-center gap-2">
        <h3 className="text-lg font-bold">{data.schoolLabel || "WebUntis"}</h3>
        {data.className && (
          <span className="rounded-full bg-slate-100 px-2 py-0.5 text-xs font-semibold text-slate-600">{data.className}</span>
        )}
        <span data-testid="webuntis-timetable-updated" className="ml-auto flex flex-wrap items-center gap-2 text-sm text-slate-500">
          {widget.status === "STALE" && (
            <span className="rounded-full bg-amber-100 px-2 py-0.5 text-xs font-semibold text-amber-800">Daten veraltet</span>
          )}
          {!data.connectionOk && (
            <span className="rounded-full bg-red-100 px-2 py-0.5 text-xs font-semibold text-red-700">WebUntis nicht erreichbar</span>
          )}
          {`Stand: ${clockText(data.lastFetchedAt) ?? "-"}`}
        </span>
      </div>
      <div className="min-h-0 flex-1 overflow-auto">{body}</div>
      {open && <LessonDetailDialog lesson={open} onClose={() => setOpen(null)} />}
    </div>
  );
}
