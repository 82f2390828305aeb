// The CSV form of a timetable version: the preview that checks a text before
// it is imported, and the export. Columns are read by the names of the
// header line (any case, any order); a text without a header line is read in
// the export's order. Every problem is told in German with its line, since
// the import page shows the texts as they come.
import { parse } from "csv-parse/sync";

import { characterCount, TimetableEntryInput, type SchoolWeekday, type TimetableCsvPreview, type TimetableEntry } from "../contract.ts";
import { entryTimeIssues } from "../http/checks.ts";
import { WEEKDAY_ORDER } from "./timetables.ts";

const COLUMNS = ["weekday", "period", "start_time", "end_time", "subject", "room", "teacher", "note"] as const;
type Column = (typeof COLUMNS)[number];
type ColumnIndex = Partial<Record<Column, number>>;

// The entry's fields by the column they come from.
const CSV_COLUMN_OF: Record<string, Column> = { weekday: "weekday", periodNumber: "period", startTime: "start_time", endTime: "end_time", subject: "subject", room: "room", teacher: "teacher", note: "note" };

const REQUIRED: readonly Column[] = ["weekday", "start_time", "end_time", "subject"];
const ALLOWED_TEXT = `erlaubt sind ${COLUMNS.join(", ")}`;

// The longest texts an entry may carry (the contract's entry input).
const LONGEST: ReadonlyArray<[Column, number, string]> = [
  ["subject", 120, "das Fach"],
  ["room", 80, "der Raum"],
  ["teacher", 120, "die Lehrkraft"],
  ["note", 500, "die Notiz"],
];

const WEEKDAY_NAMES: Record<string, SchoolWeekday> = {
  monday: "MONDAY", mon: "MONDAY", montag: "MONDAY", mo: "MONDAY",
  tuesday: "TUESDAY", tue: "TUESDAY", dienstag: "TUESDAY", di: "TUESDAY",
  wednesday: "WEDNESDAY", wed: "WEDNESDAY", mittwoch: "WEDNESDAY", mi: "WEDNESDAY",
  thursday: "THURSDAY", thu: "THURSDAY", donnerstag: "THURSDAY", do: "THURSDAY",
  friday: "FRIDAY", fri: "FRIDAY", freitag: "FRIDAY", fr: "FRIDAY",
  saturday: "SATURDAY", sat: "SATURDAY", samstag: "SATURDAY", sa: "SATURDAY",
};

const SEPARATORS = [",", ";", "\t"] as const;
const TIME = /^(\d{1,2}):(\d{2})(?::(\d{2}))?$/;

interface CsvLine {
  fields: string[];
  line: number;
}

/** The separator the first non-empty line uses most (outside quotes); a comma when it uses none. */
export function csvSeparator(csv: string): (typeof SEPARATORS)[number] {
  const first = csv.split(/\r?\n/).find((line) => line.trim() !== "") ?? "";
  const outsideQuotes = first.replace(/"[^"]*"/g, "");
  const count = (separator: string) => outsideQuotes.split(separator).length - 1;
  return SEPARATORS.reduce((best, separator) => (count(separator) > count(best) ? separator : best));
}

/** A text the parser could not read, told with the line where reading stopped. */
class UnreadableCsv extends Error {}

// The parser's refusals, in the family's words.
const PARSER_TEXTS: Record<string, string> = {
  CSV_QUOTE_NOT_CLOSED: "ein Anführungszeichen wird bis zum Ende des Texts nicht geschlossen",
  INVALID_OPENING_QUOTE: "ein Anführungszeichen steht mitten in einem Feld (Anführungszeichen schließen ein ganzes Feld ein)",
  CSV_INVALID_CLOSING_QUOTE: "nach einem schließenden Anführungszeichen folgt kein Trennzeichen",
};

function csvLines(csv: string): CsvLine[] {
  const text = csv.replace(/^\uFEFF/, "");
  let lastRead = 0;
  let records: Array<{ record: string[]; info: { lines: number } }>;
  try {
    records = parse(text, {
      delimiter: csvSeparator(text),
      relax_column_count: true,
      skip_empty_lines: true,
      trim: true,
      info: true,
      on_record: (record, context) => {
        lastRead = context.lines;
        return record;
      },
    }) as unknown as Array<{ record: string[]; info: { lines: number } }>;
  } catch (error) {
    const { code, lines } = error as { code?: string; lines?: number };
    // An open quote runs to the end of the text: the line to look at is the one it opened on.
    const opened = text.split(/\r?\n/).findIndex((line, index) => index >= lastRead && line.trim() !== "") + 1;
    const line = code === "CSV_QUOTE_NOT_CLOSED" && opened > 0 ? opened : (lines ?? lastRead + 1);
    throw new UnreadableCsv(`Zeile ${line}: ${PARSER_TEXTS[code ?? ""] ?? "der CSV-Text ist hier nicht lesbar"}`);
  }
  // A quoted field keeps its blanks through the parser; an entry holds none around its values.
  return records
    .map(({ record, info }) => ({ fields: record.map((field) => field.trim()), line: info.lines }))
    .filter(({ fields }) => fields.some((field) => field !== ""));
}

const columnName = (field: string) => field.trim().toLowerCase();
const isColumn = (name: string): name is Column => (COLUMNS as readonly string[]).includes(name);

/** A value only a data line holds: a weekday, a number, a time, or a break. */
function isDataValue(field: string): boolean {
  const value = field.trim().toLowerCase();
  return value in WEEKDAY_NAMES || value === "pause" || /^\d+$/.test(value) || TIME.test(value);
}

/** A first line naming a column, or holding nothing a data line would, is the header line. */
function isHeader(fields: string[]): boolean {
  return fields.some((field) => isColumn(columnName(field))) || !fields.some(isDataValue);
}

/** Where each column stands, by the header's names; or what is wrong with the header. */
function headerColumns({ fields, line }: CsvLine): { columns: ColumnIndex; errors: string[] } {
  const columns: ColumnIndex = {};
  const errors: string[] = [];
  fields.forEach((field, index) => {
    const name = columnName(field);
    // A line ending in a separator leaves a column without a name: nothing to read there.
    if (name === "") return;
    if (!isColumn(name)) errors.push(`Zeile ${line}: unbekannte Spalte „${field.trim()}“ (${ALLOWED_TEXT})`);
    else if (columns[name] !== undefined) errors.push(`Zeile ${line}: die Spalte „${name}“ steht doppelt in der Kopfzeile`);
    else columns[name] = index;
  });
  for (const name of REQUIRED) {
    if (columns[name] === undefined) errors.push(`Zeile ${line}: die Pflichtspalte „${name}“ fehlt in der Kopfzeile`);
  }
  return { columns, errors };
}

const EXPORT_ORDER: ColumnIndex = Object.fromEntries(COLUMNS.map((name, index) => [name, index]));

/** A time as HH:MM: H:MM, HH:MM and HH:MM:SS are read, impossible times are not. */
function readTime(value: string): string | null | undefined {
  if (value === "") return null;
  const match = TIME.exec(value);
  if (!match) return undefined;
  const [hours, minutes, seconds = 0] = match.slice(1).map((part) => (part === undefined ? 0 : Number(part)));
  if (hours > 23 || minutes > 59 || seconds > 59) return undefined;
  return `${String(hours).padStart(2, "0")}:${String(minutes).padStart(2, "0")}`;
}

const EMPTY_SUMMARY = { entryCount: 0, dayCount: 0, subjectCount: 0 };

export function parseTimetableCsv(csv: string): TimetableCsvPreview {
  let lines: CsvLine[];
  try {
    lines = csvLines(csv);
  } catch (error) {
    if (!(error instanceof UnreadableCsv)) throw error;
    return { entries: [], summary: EMPTY_SUMMARY, warnings: [], errors: [error.message] };
  }
  if (lines.length === 0) return { entries: [], summary: EMPTY_SUMMARY, warnings: [], errors: ["Der CSV-Text enthält keine Einträge."] };
  let columns = EXPORT_ORDER;
  if (isHeader(lines[0].fields)) {
    const header = headerColumns(lines[0]);
    if (header.errors.length > 0) return { entries: [], summary: EMPTY_SUMMARY, warnings: [], errors: header.errors };
    columns = header.columns;
    lines = lines.slice(1);
  }
  const used = new Set(Object.values(columns));

  const errors: string[] = [];
  const warnings: string[] = [];
  type Parsed = Omit<TimetableCsvPreview["entries"][number], "position">;
  const parsed: Array<{ entry: Parsed; row: string }> = [];
  const seen = new Set<string>();
  for (const { fields, line } of lines) {
    const value = (name: Column) => {
      const index = columns[name];
      return index === undefined ? "" : (fields[index] ?? "");
    };
    const subject = value("subject");
    const isBreak = subject.toLowerCase() === "pause";
    const weekdayText = value("weekday");
    // A break spans its whole row, so it may name no day.
    const weekday = weekdayText === "" && isBreak ? null : WEEKDAY_NAMES[weekdayText.toLowerCase()];
    const periodText = value("period");
    // Digits only, and no more than an entry can hold (the contract's whole numbers).
    const period = periodText === "" ? null : /^\d+$/.test(periodText) ? Number(periodText) : Number.NaN;
    const startTime = readTime(value("start_time"));
    const endTime = readTime(value("end_time"));
    const problems: string[] = [];
    if (weekday === undefined) problems.push(`unbekannter Wochentag „${weekdayText}“`);
    if (period !== null && !(Number.isInteger(period) && period >= 1)) problems.push(`Stunde „${periodText}“ ist keine Zahl ab 1`);
    else if (period !== null && !Number.isSafeInteger(period)) problems.push(`Stunde „${periodText}“ ist zu groß`);
    for (const [name, time] of [["start_time", startTime], ["end_time", endTime]] as const) {
      if (time === undefined) problems.push(`Uhrzeit „${value(name)}“ ist ungültig (erlaubt sind H:MM, HH:MM und HH:MM:SS)`);
    }
    if (startTime && endTime && endTime < startTime) problems.push(`das Ende ${endTime} liegt vor dem Beginn ${startTime}`);
    if (!isBreak && startTime && endTime && endTime === startTime) problems.push(`Beginn und Ende sind beide ${startTime}`);
    if (!isBreak && (startTime === null || endTime === null)) problems.push("eine Stunde braucht Beginn und Ende");
    if (subject === "") problems.push("das Fach fehlt");
    for (const [name, longest, what] of LONGEST) {
      if (characterCount(value(name)) > longest) problems.push(`${what} ist länger als ${longest} Zeichen`);
    }
    if (fields.some((field, index) => field !== "" && !used.has(index))) problems.push("mehr Werte als Spalten");
    const entry = {
      entryType: isBreak ? ("BREAK" as const) : ("LESSON" as const),
      weekday: weekday ?? null,
      periodNumber: period,
      startTime: startTime ?? null,
      endTime: endTime ?? null,
      subject,
      room: value("room") || null,
      teacher: value("teacher") || null,
      note: value("note") || null,
    };
    // Whatever the checks above let through must also be an entry the core stores: refused here, with its line, not at the import.
    if (problems.length === 0) {
      const stored = TimetableEntryInput.safeParse(entry);
      const paths = stored.success ? entryTimeIssues(entry).map((issue) => issue.path) : stored.error.issues.map((issue) => String(issue.path[0]));
      if (paths.length > 0) problems.push(`ungültiger Wert in ${[...new Set(paths.map((path) => CSV_COLUMN_OF[path] ?? path))].join(", ")}`);
    }
    if (problems.length > 0) {
      errors.push(`Zeile ${line}: ${problems.join("; ")}`);
      continue;
    }
    const day = weekday ?? "";
    const key = `${day}/${period ?? startTime}`;
    if (!isBreak && seen.has(key)) warnings.push(`Zeile ${line}: ein zweiter Eintrag für ${day} ${period ?? startTime}`);
    if (!isBreak) seen.add(key);
    parsed.push({
      entry,
      // Lessons of one period and times share a row across the days, and so do breaks of the same times;
      // a break without times is a row of its own.
      row: isBreak
        ? startTime || endTime
          ? `break/${startTime}/${endTime}`
          : `break/line-${line}`
        : `lesson/${period ?? ""}/${startTime}/${endTime}`,
    });
  }
  if (lines.length === 0) errors.push("Der CSV-Text enthält keine Einträge.");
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
  return /[",;\t\r\n]/.test(text) ? `"${text.replace(/"/g, '""')}"` : text;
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
  return [COLUMNS.join(","), ...rows].join("\n") + "\n";
}
