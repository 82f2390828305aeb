// The weekday-by-row grid of a school timetable: drawn read-only on the
// dashboard and editable in the timetable editor. It scrolls sideways on a
// narrow screen with the time column kept in view.
import { Coffee, Plus, Trash2 } from "lucide-react";
import type { CSSProperties } from "react";
import type { SchoolWeekday, TimetableEntry } from "../../contract";
import { cn } from "../../ui/cn";
import { TimeField } from "../../ui/DateTimeFields";
import { cellEntry, deriveTimetableRows, gridWeekdays, SCHOOL_WEEKDAYS, type TimetableRow } from "./timetableRows";

export interface TimetableGridProps {
  entries: readonly TimetableEntry[];
  muted?: boolean;
  showSaturday?: boolean;
  rows?: readonly TimetableRow[];
  editable?: boolean;
  highlightedWeekday?: SchoolWeekday | null;
  onlyWeekday?: SchoolWeekday | null;
  onCellClick?(weekday: SchoolWeekday, row: TimetableRow, entry: TimetableEntry | null): void;
  onRowTimeChange?(row: TimetableRow, changed: TimetableRow): void;
  onInsertRow?(index: number, type: "LESSON" | "BREAK"): void;
  onDeleteRow?(row: TimetableRow, index: number): void;
}

const TIME_COLUMN = 132;
const DAY_COLUMN = 118;

const stickyCell = "sticky left-0 z-10";
const smallButton =
  "flex size-8 items-center justify-center rounded-lg bg-white text-slate-600 ring-1 ring-slate-200 hover:bg-slate-100";

function timeSpan(start: string, end: string): string | null {
  return start && end ? `${start}-${end}` : null;
}

function RowTools({ row, index, onInsertRow, onDeleteRow }: { row: TimetableRow; index: number } & Pick<TimetableGridProps, "onInsertRow" | "onDeleteRow">) {
  return (
    <div className="mt-1 flex gap-1">
      <button
        type="button"
        title="Zeile einfügen"
        aria-label="Zeile danach einfügen"
        data-testid={`timetable-row-insert-${row.position}`}
        className={smallButton}
        onClick={() => onInsertRow?.(index + 1, "LESSON")}
      >
        <Plus aria-hidden="true" className="size-4" />
      </button>
      <button
        type="button"
        title="Pause einfügen"
        aria-label="Pause danach einfügen"
        data-testid={`timetable-row-insert-break-${row.position}`}
        className={smallButton}
        onClick={() => onInsertRow?.(index + 1, "BREAK")}
      >
        <Coffee aria-hidden="true" className="size-4" />
      </button>
      <button
        type="button"
        title="Zeile löschen"
        aria-label="Zeile löschen"
        data-testid={`timetable-row-delete-${row.position}`}
        className={smallButton}
        onClick={() => onDeleteRow?.(row, index)}
      >
        <Trash2 aria-hidden="true" className="size-4" />
      </button>
    </div>
  );
}

function LessonTimeCell({ row, editable, onRowTimeChange }: { row: TimetableRow; editable: boolean; onRowTimeChange?: TimetableGridProps["onRowTimeChange"] }) {
  if (!editable) {
    const span = timeSpan(row.startTime, row.endTime);
    return (
      <div>
        <p className="font-semibold">{row.periodNumber !== null ? `${row.periodNumber}. Std.` : "Std."}</p>
        {span && <p className="text-xs text-slate-500">{span}</p>}
      </div>
    );
  }
  const change = (patch: Partial<TimetableRow>) => onRowTimeChange?.(row, { ...row, ...patch });
  // min-w-0: the fields share the time column with their labels and never reach into the first weekday.
  const input = "min-h-8 w-full min-w-0 rounded-md border border-slate-300 px-1 text-xs";
  return (
    <div className="flex flex-col gap-1 text-xs">
      <label className="flex items-center gap-1">
        <span className="w-14 shrink-0">Stunde</span>
        <input
          type="number"
          min={1}
          data-testid={`timetable-row-period-${row.position}`}
          value={row.periodNumber ?? ""}
          onChange={(event) => {
            const value = event.target.value === "" ? null : Math.max(1, Math.trunc(Number(event.target.value)));
            change({ periodNumber: value !== null && Number.isFinite(value) ? value : null });
          }}
          className={input}
        />
      </label>
      <label className="flex items-center gap-1">
        <span className="w-14 shrink-0">Startzeit</span>
        <TimeField
          data-testid={`timetable-row-start-${row.position}`}
          value={row.startTime}
          onChange={(startTime) => change({ startTime })}
          wrapperClassName="flex-1"
          showProblem={false}
          className={input}
        />
      </label>
      <label className="flex items-center gap-1">
        <span className="w-14 shrink-0">Endzeit</span>
        <TimeField
          data-testid={`timetable-row-end-${row.position}`}
          value={row.endTime}
          onChange={(endTime) => change({ endTime })}
          wrapperClassName="flex-1"
          showProblem={false}
          className={input}
        />
      </label>
    </div>
  );
}

function LessonCell({
  entry,
  weekday,
  row,
  highlighted,
  editable,
  onCellClick,
}: {
  entry: TimetableEntry | null;
  weekday: SchoolWeekday;
  row: TimetableRow;
  highlighted: boolean;
  editable: boolean;
  onCellClick?: TimetableGridProps["onCellClick"];
}) {
  const content = entry ? (
    <>
      <span data-testid={`timetable-cell-label-${weekday}-${row.position}`} className="block font-bold text-slate-900">
        {entry.subject}
      </span>
      {entry.room && <span className="block text-xs text-slate-600">{entry.room}</span>}
      {entry.teacher && <span className="block text-xs text-slate-600">{entry.teacher}</span>}
    </>
  ) : editable ? (
    <span className="text-sm text-slate-500">Eintragen</span>
  ) : null;
  const tint = highlighted && "bg-sky-50 ring-2 ring-inset ring-sky-400";
  if (editable && onCellClick) {
    return (
      <button
        type="button"
        data-testid={`timetable-cell-${weekday}-${row.position}`}
        onClick={() => onCellClick(weekday, row, entry)}
        className={cn("h-full min-h-16 w-full rounded-xl border border-dashed border-slate-300 bg-white p-2 text-left hover:bg-slate-50", tint)}
      >
        {content}
      </button>
    );
  }
  return (
    <div
      className={cn(
        "h-full min-h-16 rounded-xl p-2",
        entry ? "bg-white ring-1 ring-slate-200" : "border border-dashed border-slate-200",
        tint,
      )}
    >
      {content}
    </div>
  );
}

export function TimetableGrid({
  entries,
  muted = false,
  showSaturday = false,
  rows,
  editable = false,
  highlightedWeekday,
  onlyWeekday,
  onCellClick,
  onRowTimeChange,
  onInsertRow,
  onDeleteRow,
}: TimetableGridProps) {
  const weekdays = gridWeekdays(onlyWeekday, showSaturday);
  const shownRows = rows ?? deriveTimetableRows(entries);
  const style: CSSProperties = {
    gridTemplateColumns: `${TIME_COLUMN}px repeat(${weekdays.length}, minmax(${DAY_COLUMN}px, 1fr))`,
    minWidth: TIME_COLUMN + DAY_COLUMN * weekdays.length,
  };
  // Breaks are numbered from the top, counting this one.
  const breakNumbers = shownRows.map((_, index) => shownRows.slice(0, index + 1).filter((row) => row.type === "BREAK").length);
  return (
    <div data-testid="timetable-grid" className={cn("overflow-x-auto overscroll-x-contain [touch-action:pan-x_pan-y]", muted && "opacity-55 grayscale")}>
      <div className="grid gap-1 text-sm" style={style}>
        <div className={cn(stickyCell, "bg-slate-100 p-2 font-semibold text-slate-600")}>Zeit</div>
        {weekdays.map((weekday) => (
          <div
            key={weekday}
            aria-current={weekday === highlightedWeekday ? "date" : undefined}
            data-testid={`timetable-header-${weekday}`}
            className={cn(
              "rounded-lg bg-slate-100 p-2 text-center font-semibold",
              weekday === highlightedWeekday && "bg-sky-100 ring-2 ring-inset ring-sky-400",
            )}
          >
            {SCHOOL_WEEKDAYS.find((day) => day.weekday === weekday)?.label}
          </div>
        ))}

        {shownRows.length === 0 && editable && (
          <>
            <div className={cn(stickyCell, "bg-white p-2")}>
              <button
                type="button"
                data-testid="timetable-empty-add-button"
                title="Erste Zeile einfügen"
                aria-label="Erste Zeile einfügen"
                onClick={() => onInsertRow?.(0, "LESSON")}
                className="flex min-h-11 items-center gap-1 rounded-xl bg-slate-900 px-3 text-sm font-semibold text-white"
              >
                <Plus aria-hidden="true" className="size-4" />
                Erste Zeile einfügen
              </button>
            </div>
            {weekdays.map((weekday) => (
              <div key={weekday} className="min-h-16 rounded-xl border border-dashed border-slate-200" />
            ))}
          </>
        )}

        {shownRows.map((row, index) => {
          const span = timeSpan(row.startTime, row.endTime);
          if (row.type === "BREAK") {
            return (
              <div key={row.key} className="contents">
                <div className={cn(stickyCell, "bg-amber-50 p-2 text-amber-900")}>
                  <p className="flex items-center gap-1 font-semibold">
                    <Coffee aria-hidden="true" className="size-4" />
                    {`${breakNumbers[index]}. Pause`}
                  </p>
                  {span && <p className="text-xs italic">{span}</p>}
                  {editable && <RowTools row={row} index={index} onInsertRow={onInsertRow} onDeleteRow={onDeleteRow} />}
                </div>
                <div
                  data-testid={`timetable-break-${row.position}`}
                  className="flex items-center justify-center rounded-xl bg-amber-50 p-2 text-amber-900"
                  style={{ gridColumn: `2 / span ${weekdays.length}` }}
                >
                  Pause{span && <em className="ml-1">{span}</em>}
                </div>
              </div>
            );
          }
          return (
            <div key={row.key} className="contents">
              <div className={cn(stickyCell, "bg-white p-2")}>
                <LessonTimeCell row={row} editable={editable} onRowTimeChange={onRowTimeChange} />
                {editable && <RowTools row={row} index={index} onInsertRow={onInsertRow} onDeleteRow={onDeleteRow} />}
              </div>
              {weekdays.map((weekday) => (
                <LessonCell
                  key={weekday}
                  entry={cellEntry(entries, weekday, row.position)}
                  weekday={weekday}
                  row={row}
                  highlighted={weekday === highlightedWeekday}
                  editable={editable}
                  onCellClick={onCellClick}
                />
              ))}
            </div>
          );
        })}
      </div>
    </div>
  );
}
