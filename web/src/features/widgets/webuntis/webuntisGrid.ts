// The week and time grids of a WebUntis timetable. Both show one week, the
// seven days from the first day of the data: each weekday appears once, with
// the first date the data has for it, so the lessons of two Mondays never
// share a column; the columns stand Monday to Saturday, like a school week.
import { SchoolWeekday, type WebuntisLesson, type WebuntisTimetableData } from "../../../contract";

export interface WeekColumn {
  weekday: SchoolWeekday;
  date: string;
  lessons: WebuntisLesson[];
}

/**
 * The days from the first one on, up to the first day whose weekday came
 * before; one column per weekday with lessons, Monday first.
 */
export function weekColumns(days: WebuntisTimetableData["days"]): WeekColumn[] {
  const byWeekday = new Map<SchoolWeekday, WeekColumn>();
  for (const day of days) {
    if (day.weekday === null) continue;
    if (byWeekday.has(day.weekday)) break;
    byWeekday.set(day.weekday, { weekday: day.weekday, date: day.date, lessons: day.lessons });
  }
  return SchoolWeekday.options.flatMap((weekday) => {
    const column = byWeekday.get(weekday);
    return column && column.lessons.length > 0 ? [column] : [];
  });
}

export interface TimeRow {
  start: number;
  /** Set for a break row: the break runs from `start` to `breakEnd`. */
  breakEnd?: number;
}

export interface PlacedLesson {
  lesson: WebuntisLesson;
  lane: number;
  /** Index of the first time row and the number of rows spanned. */
  row: number;
  span: number;
}

export interface TimeGridColumn {
  weekday: SchoolWeekday;
  date: string;
  lanes: number;
  lessons: PlacedLesson[];
}

export interface TimeGrid {
  rows: TimeRow[];
  columns: TimeGridColumn[];
}

const MIN_BREAK = 5;

/** Gaps of at least five minutes between the merged lesson times. */
export function breaksOf(lessons: readonly WebuntisLesson[]): Array<{ start: number; end: number }> {
  const sorted = [...lessons].sort((a, b) => a.startMinutes - b.startMinutes);
  const intervals: Array<{ start: number; end: number }> = [];
  for (const lesson of sorted) {
    const last = intervals.at(-1);
    if (last && lesson.startMinutes <= last.end) last.end = Math.max(last.end, lesson.endMinutes);
    else intervals.push({ start: lesson.startMinutes, end: lesson.endMinutes });
  }
  const breaks: Array<{ start: number; end: number }> = [];
  for (let i = 1; i < intervals.length; i++) {
    if (intervals[i].start - intervals[i - 1].end >= MIN_BREAK) breaks.push({ start: intervals[i - 1].end, end: intervals[i].start });
  }
  return breaks;
}

export function timeGridOf(columns: readonly WeekColumn[]): TimeGrid {
  const all = columns.flatMap((column) => column.lessons);
  const starts = [...new Set(all.map((lesson) => lesson.startMinutes))].map((start): TimeRow => ({ start }));
  const rows = [...starts, ...breaksOf(all).map((b): TimeRow => ({ start: b.start, breakEnd: b.end }))].sort(
    (a, b) => a.start - b.start,
  );
  return {
    rows,
    columns: columns.map((column) => {
      const laneEnds: number[] = [];
      const lessons = column.lessons.map((lesson) => {
        let lane = laneEnds.findIndex((end) => end <= lesson.startMinutes);
        if (lane === -1) {
          lane = laneEnds.length;
          laneEnds.push(lesson.endMinutes);
        } else laneEnds[lane] = lesson.endMinutes;
        const row = rows.findIndex((candidate) => candidate.breakEnd === undefined && candidate.start === lesson.startMinutes);
        const span = rows.filter((candidate) => candidate.start >= lesson.startMinutes && candidate.start < lesson.endMinutes).length;
        return { lesson, lane, row, span: Math.max(1, span) };
      });
      return { weekday: column.weekday, date: column.date, lanes: Math.max(1, laneEnds.length), lessons };
    }),
  };
}
