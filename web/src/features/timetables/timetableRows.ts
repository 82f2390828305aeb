// The rows of a school timetable grid, derived from its entries, and the
// names the grid and the timetable pages give weekdays and states.
import type { SchoolWeekday, TimetableEntry } from "../../contract";
import { clockSpanProblem } from "../../lib/wallClock";

/** Keeps an otherwise empty row in existence; never a lesson. The older name is still read. */
export const EMPTY_ROW_MARKER = "__TOVENA_EMPTY_TIMETABLE_ROW__";
const OLDER_EMPTY_ROW_MARKER = "__PENDREL_EMPTY_TIMETABLE_ROW__";

export function isEmptyRowMarker(subject: string): boolean {
  return subject === EMPTY_ROW_MARKER || subject === OLDER_EMPTY_ROW_MARKER;
}

export interface TimetableRow {
  key: string;
  type: "LESSON" | "BREAK";
  periodNumber: number | null;
  /** HH:MM or empty. */
  startTime: string;
  endTime: string;
  position: number;
  breakEntry?: TimetableEntry;
}

const noSuchTime = (which: string, time: string) => `${which} „${time}“ gibt es nicht. Zeiten bitte als HH:MM von 00:00 bis 23:59 eingeben.`;

/**
 * The row's time error, for lesson rows; null when the times are fine. A
 * time field hands on what it could not read as typed, and a stored plan may
 * hold a time that does not exist ("25:99"): it shows, but is not saved again.
 */
export function rowTimeError(row: Pick<TimetableRow, "type" | "startTime" | "endTime">): string | null {
  if (row.type !== "LESSON") return null;
  switch (clockSpanProblem(row.startTime, row.endTime)) {
    case "missing":
      return "Zeile hat keine vollständige Zeitangabe. Stunden ohne Zeit können nicht gespeichert werden.";
    case "start":
      return noSuchTime("Startzeit", row.startTime);
    case "end":
      return noSuchTime("Endzeit", row.endTime);
    case "order":
      return "Endzeit liegt vor der Startzeit der Zeile. Zeiten korrigieren.";
    default:
      return null;
  }
}

/**
 * What keeps a draft from being stored: the first lesson row whose times the
 * core would refuse, named as the grid names it ("3. Std.", else its place
 * from the top), with what is wrong. Null when every row can be stored.
 */
export function rowsTimeProblem(rows: readonly Pick<TimetableRow, "type" | "periodNumber" | "startTime" | "endTime">[]): string | null {
  for (const [index, row] of rows.entries()) {
    const problem = rowTimeError(row);
    if (problem) return `${row.periodNumber !== null ? `${row.periodNumber}. Std.` : `Zeile ${index + 1}`}: ${problem}`;
  }
  return null;
}

export const SCHOOL_WEEKDAYS: ReadonlyArray<{ weekday: SchoolWeekday; label: string; short: string }> = [
  { weekday: "MONDAY", label: "Montag", short: "Mo" },
  { weekday: "TUESDAY", label: "Dienstag", short: "Di" },
  { weekday: "WEDNESDAY", label: "Mittwoch", short: "Mi" },
  { weekday: "THURSDAY", label: "Donnerstag", short: "Do" },
  { weekday: "FRIDAY", label: "Freitag", short: "Fr" },
  { weekday: "SATURDAY", label: "Samstag", short: "Sa" },
];

export function weekdayLabel(weekday: SchoolWeekday): string {
  return SCHOOL_WEEKDAYS.find((day) => day.weekday === weekday)?.label ?? weekday;
}

export function shortWeekdayLabel(weekday: SchoolWeekday): string {
  return SCHOOL_WEEKDAYS.find((day) => day.weekday === weekday)?.short ?? weekday;
}

const STATUS_LABELS: Record<string, string> = {
  ACTIVE: "Aktiv",
  HOLIDAY: "In den Ferien",
  MANUALLY_SUSPENDED: "Ausgesetzt",
  FUTURE: "Noch nicht aktiv",
  ARCHIVED: "Abgelaufen",
  INACTIVE: "Inaktiv",
};

export function timetableStatusLabel(status: string | null | undefined): string {
  return (status && STATUS_LABELS[status]) || "Nicht aktiv";
}

/** The grid's columns: one weekday alone, else Monday to Friday and Saturday when asked for. */
export function gridWeekdays(onlyWeekday?: SchoolWeekday | null, showSaturday = false): SchoolWeekday[] {
  if (onlyWeekday) return [onlyWeekday];
  return SCHOOL_WEEKDAYS.map((day) => day.weekday).filter((weekday) => showSaturday || weekday !== "SATURDAY");
}

/**
 * One row per distinct position: a break row where the position holds a
 * break, else a lesson row from its first lesson. A break row takes its
 * times from the lesson rows around it.
 */
export function deriveTimetableRows(entries: readonly TimetableEntry[]): TimetableRow[] {
  const positions = [...new Set(entries.map((entry) => entry.position))].sort((a, b) => a - b);
  const rows: TimetableRow[] = positions.map((position) => {
    const here = entries.filter((entry) => entry.position === position);
    const breakEntry = here.find((entry) => entry.entryType === "BREAK");
    if (breakEntry) {
      return { key: `break-${breakEntry.id}`, type: "BREAK", periodNumber: null, startTime: "", endTime: "", position, breakEntry };
    }
    const lesson = here.find((entry) => entry.entryType === "LESSON");
    const startTime = lesson?.startTime ?? "";
    const endTime = lesson?.endTime ?? "";
    return {
      key: `lesson-${position}-${startTime}-${endTime}`,
      type: "LESSON",
      periodNumber: lesson?.periodNumber ?? null,
      startTime,
      endTime,
      position,
    };
  });
  return rows.map((row, index) => {
    if (row.type !== "BREAK") return row;
    const before = rows.slice(0, index).reverse().find((candidate) => candidate.type === "LESSON");
    const after = rows.slice(index + 1).find((candidate) => candidate.type === "LESSON");
    return { ...row, startTime: before?.endTime ?? "", endTime: after?.startTime ?? "" };
  });
}

/** The lesson shown in a weekday's cell of a row; the empty-row marker is never one. */
export function cellEntry(entries: readonly TimetableEntry[], weekday: SchoolWeekday, position: number): TimetableEntry | null {
  return (
    entries.find(
      (entry) =>
        entry.entryType === "LESSON" && entry.weekday === weekday && entry.position === position && !isEmptyRowMarker(entry.subject),
    ) ?? null
  );
}
