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

/** One CSV line: fields split at the separator, double quotes honoured. */
function splitLine(line: string, separator: string): string[] {
  const fields: string[] = [];
  let field = "";
  let quoted = false;
  for (let i = 0; i < line.length; i++) {
    const char = line[i];
    if (quoted) {
      if (char === '"' && line[i + 1] === '"') {
        field += '"';
        i++;
      } else if (char === '"') quoted = false;
      else field += char;
    } else if (char === '"') quoted = true;
    else if (char === separator) {
      fields.push(field);
      field = "";
    } else field += char;
  }
  fields.push(field);
  return fields.map((value) => value.trim());
}

export function parseTimetableCsv(csv: string): TimetableCsvPreview {
  const lines = csv.split(/\r?\n/).map((line, index) => ({ line, number: index + 1 })).filter(({ line }) => line.trim() !== "");
  const separator = lines[0] && !lines[0].line.includes(",") && lines[0].line.includes(";") ? ";" : ",";
  if (lines[0] && splitLine(lines[0].line, separator)[0].toLowerCase() === "weekday") lines.shift();
  const errors: string[] = [];
  const warnings: string[] = [];
  const entries: TimetableCsvPreview["entries"] = [];
  const seen = new Set<string>();
  const time = (value: string) => (value === "" ? null : /^\d{2}:\d{2}$/.test(value) ? value : undefined);
  for (const { line, number } of lines) {
    const [weekdayText = "", periodText = "", start = "", end = "", subject = "", room = "", teacher = "", note = ""] = splitLine(line, separator);
    const weekday = WEEKDAY_NAMES[weekdayText.toLowerCase()];
    const isBreak = subject.toLowerCase() === "pause";
    const period = periodText === "" ? null : Number(periodText);
    const startTime = time(start);
    const endTime = time(end);
    const problems: string[] = [];
    if (!weekday) problems.push(`unknown weekday "${weekdayText}"`);
    if (period !== null && !(Number.isInteger(period) && period >= 1)) problems.push(`period "${periodText}" is not a number from 1 up`);
    if (startTime === undefined || endTime === undefined) problems.push("times must be written as HH:MM");
    if (!isBreak && (startTime === null || endTime === null)) problems.push("a lesson needs a start and an end time");
    if (subject === "") problems.push("the subject is missing");
    if (problems.length > 0) {
      errors.push(`Line ${number}: ${problems.join("; ")}`);
      continue;
    }
    const key = `${weekday}/${period ?? start}`;
    if (seen.has(key)) warnings.push(`Line ${number}: a second entry for ${weekday} ${period ?? start}`);
    seen.add(key);
    entries.push({
      entryType: isBreak ? "BREAK" : "LESSON",
      weekday,
      periodNumber: period,
      startTime: startTime ?? null,
      endTime: endTime ?? null,
      subject,
      room: room || null,
      teacher: teacher || null,
      note: note || null,
      position: entries.length,
    });
  }
  if (lines.length === 0) errors.push("The CSV text holds no entries");
  const lessons = entries.filter((entry) => entry.entryType === "LESSON");
  return {
    entries,
    summary: {
      entryCount: entries.length,
      dayCount: new Set(entries.map((entry) => entry.weekday)).size,
      subjectCount: new Set(lessons.map((entry) => entry.subject)).size,
    },
    warnings,
    errors,
  };
}

function csvField(value: string | number | null): string {
  const text = value === null ? "" : String(value);
  return /[",;\r\n]/.test(text) ? `"${text.replace(/"/g, '""')}"` : text;
}

export function timetableCsv(entries: TimetableEntry[]): string {
  const rows = entries.map((entry) =>
    [entry.weekday, entry.periodNumber, entry.startTime, entry.endTime, entry.subject, entry.room, entry.teacher, entry.note]
      .map(csvField)
      .join(","),
  );
  return [CSV_COLUMNS.join(","), ...rows].join("\n") + "\n";
}
