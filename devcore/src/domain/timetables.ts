// What is in force for a person on a date, and the CSV form of a plan.
import type {
  EffectiveTimetable,
  SchoolWeekday,
  Timetable,
  TimetableCsvPreview,
  TimetableDetail,
  TimetableEntry,
  TimetableStatus,
  TimetableSummary,
  TimetableVersion,
} from "../contract.ts";
import { parse } from "csv-parse/sync";

import type { State } from "../store/state.ts";

const WEEKDAY_ORDER: SchoolWeekday[] = ["MONDAY", "TUESDAY", "WEDNESDAY", "THURSDAY", "FRIDAY", "SATURDAY"];

export function versionsOf(state: State, timetableId: string): TimetableVersion[] {
  return state.timetableVersions.filter((v) => v.timetableId === timetableId).sort((a, b) => a.validFrom.localeCompare(b.validFrom));
}

export function versionAt(state: State, timetableId: string, date: string): TimetableVersion | null {
  const current = versionsOf(state, timetableId).filter((v) => v.validFrom <= date && (v.validTo === null || v.validTo >= date));
  return current.at(-1) ?? null;
}

function nextVersion(state: State, timetableId: string, date: string): TimetableVersion | null {
  return versionsOf(state, timetableId).find((v) => v.validFrom > date) ?? null;
}

export function entriesOf(state: State, versionId: string): TimetableEntry[] {
  const day = (entry: TimetableEntry) => (entry.weekday ? WEEKDAY_ORDER.indexOf(entry.weekday) : -1);
  return state.timetableEntries
    .filter((entry) => entry.timetableVersionId === versionId)
    .sort((a, b) => day(a) - day(b) || (a.periodNumber ?? 0) - (b.periodNumber ?? 0) || a.position - b.position);
}

function statusOf(state: State, timetable: Timetable, date: string): TimetableStatus {
  if (!timetable.active) return "INACTIVE";
  const suspension = state.timetableSuspensions.find((s) => s.timetableId === timetable.id && s.from <= date && s.to >= date);
  if (suspension) return suspension.source === "SCHOOL_HOLIDAY" ? "HOLIDAY" : "MANUALLY_SUSPENDED";
  if (versionAt(state, timetable.id, date)) return "ACTIVE";
  return nextVersion(state, timetable.id, date) ? "FUTURE" : "ARCHIVED";
}

export function summaryOf(state: State, timetable: Timetable, date: string): TimetableSummary {
  return {
    timetable,
    personName: state.users.find((user) => user.id === timetable.personId)?.displayName ?? "",
    status: statusOf(state, timetable, date),
    currentVersion: versionAt(state, timetable.id, date),
    nextVersion: nextVersion(state, timetable.id, date),
  };
}

/** A plan with its versions, the entries of the version in force (else the newest), and its suspensions. */
export function detailOf(state: State, timetable: Timetable, date: string): TimetableDetail {
  const versions = versionsOf(state, timetable.id);
  const shown = versionAt(state, timetable.id, date) ?? versions.at(-1) ?? null;
  return {
    timetable,
    versions,
    entries: shown ? entriesOf(state, shown.id) : [],
    suspensions: state.timetableSuspensions.filter((s) => s.timetableId === timetable.id),
  };
}

export function effectiveFor(state: State, userId: string, date: string): EffectiveTimetable {
  const plans = state.timetables.filter((timetable) => timetable.personId === userId);
  const chosen = plans.find((plan) => statusOf(state, plan, date) === "ACTIVE") ?? plans.find((plan) => plan.active) ?? null;
  if (!chosen) return { date, timetable: null, version: null, entries: [], active: false, inactiveReason: null };
  const status = statusOf(state, chosen, date);
  const version = versionAt(state, chosen.id, date);
  return {
    date,
    timetable: chosen,
    version,
    entries: version ? entriesOf(state, version.id) : [],
    active: status === "ACTIVE",
    inactiveReason: status === "ACTIVE" ? null : status,
  };
}

// ---- CSV: weekday,period,start_time,end_time,subject,room,teacher,note

const CSV_COLUMNS = ["weekday", "period", "start_time", "end_time", "subject", "room", "teacher", "note"];

const WEEKDAY_NAMES: Record<string, SchoolWeekday> = {
  monday: "MONDAY", mon: "MONDAY", montag: "MONDAY", mo: "MONDAY",
  tuesday: "TUESDAY", tue: "TUESDAY", dienstag: "TUESDAY", di: "TUESDAY",
  wednesday: "WEDNESDAY", wed: "WEDNESDAY", mittwoch: "WEDNESDAY", mi: "WEDNESDAY",
  thursday: "THURSDAY", thu: "THURSDAY", donnerstag: "THURSDAY", do: "THURSDAY",
  friday: "FRIDAY", fri: "FRIDAY", freitag: "FRIDAY", fr: "FRIDAY",
  saturday: "SATURDAY", sat: "SATURDAY", samstag: "SATURDAY", sa: "SATURDAY",
};

/** The CSV records: comma or semicolon separated (whichever the first line uses), double quotes honoured. */
function csvRecords(csv: string): Array<{ fields: string[]; line: number }> {
  const firstLine = csv.split(/\r?\n/, 1)[0] ?? "";
  const delimiter = !firstLine.includes(",") && firstLine.includes(";") ? ";" : ",";
  const records = parse(csv.replace(/^\uFEFF/, ""), {
    delimiter,
    relax_column_count: true,
    skip_empty_lines: true,
    trim: true,
    info: true,
  }) as unknown as Array<{ record: string[]; info: { lines: number } }>;
  return records
    .map(({ record, info }) => ({ fields: record, line: info.lines }))
    .filter(({ fields }) => fields.some((field) => field !== ""));
}

export function parseTimetableCsv(csv: string): TimetableCsvPreview {
  const errors: string[] = [];
  let records: Array<{ fields: string[]; line: number }>;
  try {
    records = csvRecords(csv);
  } catch (error) {
    return { entries: [], summary: { entryCount: 0, dayCount: 0, subjectCount: 0 }, warnings: [], errors: [`Der CSV-Text ist nicht lesbar: ${(error as Error).message}`] };
  }
  if (records[0] && records[0].fields[0]?.toLowerCase() === "weekday") records.shift();
  const warnings: string[] = [];
  type Parsed = Omit<TimetableCsvPreview["entries"][number], "position">;
  const parsed: Array<{ entry: Parsed; row: string }> = [];
  const seen = new Set<string>();
  const time = (value: string) => (value === "" ? null : /^\d{2}:\d{2}$/.test(value) ? value : undefined);
  for (const { fields, line } of records) {
    const [weekdayText = "", periodText = "", start = "", end = "", subject = "", room = "", teacher = "", note = ""] = fields;
    const isBreak = subject.toLowerCase() === "pause";
    // A break spans its whole row, so it may name no day.
    const weekday = weekdayText === "" && isBreak ? null : WEEKDAY_NAMES[weekdayText.toLowerCase()];
    const period = periodText === "" ? null : Number(periodText);
    const startTime = time(start);
    const endTime = time(end);
    const problems: string[] = [];
    if (weekday === undefined) problems.push(`unbekannter Wochentag „${weekdayText}“`);
    if (period !== null && !(Number.isInteger(period) && period >= 1)) problems.push(`Stunde „${periodText}“ ist keine Zahl ab 1`);
    if (startTime === undefined || endTime === undefined) problems.push("Zeiten bitte als HH:MM schreiben");
    if (!isBreak && (startTime === null || endTime === null)) problems.push("eine Stunde braucht Beginn und Ende");
    if (subject === "") problems.push("das Fach fehlt");
    if (problems.length > 0) {
      errors.push(`Zeile ${line}: ${problems.join("; ")}`);
      continue;
    }
    const day = weekday ?? "";
    const key = `${day}/${period ?? start}`;
    if (!isBreak && seen.has(key)) warnings.push(`Zeile ${line}: ein zweiter Eintrag für ${day} ${period ?? start}`);
    if (!isBreak) seen.add(key);
    parsed.push({
      entry: {
        entryType: isBreak ? "BREAK" : "LESSON",
        weekday: weekday ?? null,
        periodNumber: period,
        startTime: startTime ?? null,
        endTime: endTime ?? null,
        subject,
        room: room || null,
        teacher: teacher || null,
        note: note || null,
      },
      // Lessons of one period and times share a row across the days, and so do breaks of the same times;
      // a break without times is a row of its own.
      row: isBreak
        ? startTime || endTime
          ? `break/${startTime}/${endTime}`
          : `break/line-${line}`
        : `lesson/${period ?? ""}/${startTime}/${endTime}`,
    });
  }
  if (records.length === 0) errors.push("Der CSV-Text enthält keine Einträge.");
  const positions = rowPositions(parsed.map(({ entry, row }) => ({ row, startTime: entry.entryType === "LESSON" ? (entry.startTime ?? null) : null })));
  const entries = parsed.map(({ entry, row }) => ({ ...entry, position: positions.get(row) ?? 0 }));
  const lessons = entries.filter((entry) => entry.entryType === "LESSON");
  return {
    entries,
    summary: {
      entryCount: entries.length,
      dayCount: new Set(entries.flatMap((entry) => (entry.weekday ? [entry.weekday] : []))).size,
      subjectCount: new Set(lessons.map((entry) => entry.subject)).size,
    },
    warnings,
    errors,
  };
}

/**
 * Row order: lesson rows by start time (then by first appearance), each
 * break row staying after the lesson row it follows in the text.
 */
function rowPositions(lines: Array<{ row: string; startTime: string | null }>): Map<string, number> {
  const groups: Array<{ start: string; order: number; rows: string[] }> = [{ start: "", order: -1, rows: [] }];
  const known = new Set<string>();
  for (const { row, startTime } of lines) {
    if (known.has(row)) continue;
    known.add(row);
    if (row.startsWith("break/")) groups[groups.length - 1].rows.push(row);
    else groups.push({ start: startTime ?? "", order: groups.length, rows: [row] });
  }
  const [leading, ...lessonGroups] = groups;
  lessonGroups.sort((a, b) => a.start.localeCompare(b.start) || a.order - b.order);
  const ordered = [...leading.rows, ...lessonGroups.flatMap((group) => group.rows)];
  return new Map(ordered.map((row, position) => [row, position]));
}

function csvField(value: string | number | null): string {
  const text = value === null ? "" : String(value);
  return /[",;\r\n]/.test(text) ? `"${text.replace(/"/g, '""')}"` : text;
}

/** In row order, and within a row by weekday, so that an import of the file gives the same grid. */
export function timetableCsv(entries: TimetableEntry[]): string {
  const day = (entry: TimetableEntry) => (entry.weekday ? WEEKDAY_ORDER.indexOf(entry.weekday) : -1);
  const ordered = [...entries].sort((a, b) => a.position - b.position || day(a) - day(b));
  const rows = ordered.map((entry) =>
    [entry.weekday, entry.periodNumber, entry.startTime, entry.endTime, entry.subject, entry.room, entry.teacher, entry.note]
      .map(csvField)
      .join(","),
  );
  return [CSV_COLUMNS.join(","), ...rows].join("\n") + "\n";
}
