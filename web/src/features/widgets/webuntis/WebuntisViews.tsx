// The three layouts of a WebUntis timetable: a list per day, a week grid of
// weekday columns, and a time grid with rows by start time.
import type { CSSProperties } from "react";
import type { WebuntisLesson, WebuntisTimetableData } from "../../../contract";
import { shortWeekdayLabel, weekdayLabel } from "../../timetables/timetableRows";
import { WidgetNote } from "../shared/WidgetNote";
import { LessonCard } from "./LessonCard";
import { timeGridOf, type WeekColumn } from "./webuntisGrid";
import { dayMonthText, minutesText } from "./webuntisText";

interface ViewProps {
  highlightChanges: boolean;
  onOpen(lesson: WebuntisLesson): void;
}

export function DayList({ days, highlightChanges, onOpen }: ViewProps & { days: WebuntisTimetableData["days"] }) {
  return (
    <div data-testid="webuntis-timetable-vertical" className="flex flex-col gap-3">
      {days.map((day) => (
        <section key={day.date}>
          <h4 className="mb-1 font-semibold">
            {day.weekday ? `${weekdayLabel(day.weekday)} ${dayMonthText(day.date)}` : dayMonthText(day.date)}
          </h4>
          {day.lessons.length === 0 ? (
            <WidgetNote>Keine Einträge.</WidgetNote>
          ) : (
            <ul className="flex flex-col gap-1">
              {day.lessons.map((lesson) => (
                <li key={lesson.id}>
                  <LessonCard lesson={lesson} highlightChanges={highlightChanges} onOpen={onOpen} />
                </li>
              ))}
            </ul>
          )}
        </section>
      ))}
    </div>
  );
}

function ColumnHeader({ column }: { column: Pick<WeekColumn, "weekday" | "date"> }) {
  return (
    <div className="rounded-lg bg-slate-100 p-2 text-center font-semibold">
      {`${shortWeekdayLabel(column.weekday)} ${dayMonthText(column.date)}`}
    </div>
  );
}

export function WeekGrid({ columns, highlightChanges, onOpen }: ViewProps & { columns: WeekColumn[] }) {
  if (columns.length === 0) return <WidgetNote>Keine Stunden im Zeitraum.</WidgetNote>;
  const rowCount = Math.max(...columns.map((column) => column.lessons.length));
  const style: CSSProperties = { gridTemplateColumns: `repeat(${columns.length}, minmax(130px, 1fr))`, minWidth: 840 };
  return (
    <div className="overflow-x-auto">
      <div data-testid="webuntis-timetable-week" className="grid gap-1 text-sm" style={style}>
        {columns.map((column) => (
          <ColumnHeader key={column.date} column={column} />
        ))}
        {Array.from({ length: rowCount }, (_, row) =>
          columns.map((column) => {
            const lesson = column.lessons[row];
            return (
              <div key={`${column.date}-${row}`}>
                {lesson && <LessonCard lesson={lesson} highlightChanges={highlightChanges} onOpen={onOpen} />}
              </div>
            );
          }),
        )}
      </div>
    </div>
  );
}

export function TimeGridView({ columns, highlightChanges, onOpen }: ViewProps & { columns: WeekColumn[] }) {
  if (columns.length === 0) return <WidgetNote>Keine Stunden im Zeitraum.</WidgetNote>;
  const grid = timeGridOf(columns);
  const laneWidth = (lanes: number) => (lanes > 1 ? 70 : 120);
  const tracks = grid.columns.map((column) => `repeat(${column.lanes}, minmax(${laneWidth(column.lanes)}px, 1fr))`);
  const totalLanes = grid.columns.reduce((sum, column) => sum + column.lanes, 0);
  const style: CSSProperties = {
    gridTemplateColumns: `72px ${tracks.join(" ")}`,
    gridTemplateRows: `auto repeat(${grid.rows.length}, minmax(64px, auto))`,
    minWidth: 900,
  };
  // First grid line of each weekday column (line 1 is the time column's).
  const firstLine = grid.columns.map((_, index) => 2 + grid.columns.slice(0, index).reduce((sum, c) => sum + c.lanes, 0));
  return (
    <div className="overflow-x-auto">
      <div data-testid="webuntis-timetable-time-grid" className="grid gap-1 text-sm" style={style}>
        <div data-testid="webuntis-time-header" className="p-2 font-semibold text-slate-600" style={{ gridRow: 1, gridColumn: 1 }}>
          Zeit
        </div>
        {grid.columns.map((column, index) => (
          <div key={column.date} style={{ gridRow: 1, gridColumn: `${firstLine[index]} / span ${column.lanes}` }}>
            <ColumnHeader column={column} />
          </div>
        ))}
        {grid.rows.map((row, index) =>
          row.breakEnd === undefined ? (
            <div
              key={`time-${row.start}`}
              data-testid={`webuntis-time-${row.start}`}
              className="p-2 font-semibold text-slate-600"
              style={{ gridRow: index + 2, gridColumn: 1 }}
            >
              {minutesText(row.start)}
            </div>
          ) : (
            <div
              key={`break-${row.start}`}
              data-testid={`webuntis-break-${index}`}
              className="flex items-center justify-center gap-2 rounded-lg bg-amber-50 text-amber-900"
              style={{ gridRow: index + 2, gridColumn: `2 / span ${totalLanes}` }}
            >
              <em>Pause</em>
              <span>{`${minutesText(row.start)} - ${minutesText(row.breakEnd)}`}</span>
            </div>
          ),
        )}
        {grid.columns.flatMap((column, index) =>
          column.lessons
            .filter((placed) => placed.row >= 0)
            .map((placed) => (
              <div
                key={placed.lesson.id}
                data-testid={`webuntis-time-cell-${placed.lesson.id}`}
                style={{ gridRow: `${placed.row + 2} / span ${placed.span}`, gridColumn: firstLine[index] + placed.lane }}
              >
                <LessonCard lesson={placed.lesson} highlightChanges={highlightChanges} onOpen={onOpen} />
              </div>
            )),
        )}
      </div>
    </div>
  );
}
