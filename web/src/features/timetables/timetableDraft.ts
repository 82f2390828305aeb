// A timetable version edited as a draft in the page: its rows and entries,
// the operations the grid's actions run, the entries to store (with a
// placeholder that keeps an empty row's times) and the requests that bring a
// stored version in line with the draft.
import { inputProblem } from "../../api/errorText";
import { TimetableEntryPatch, type SchoolWeekday, type TimetableEntry, type TimetableEntryInput } from "../../contract";
import { deriveTimetableRows, EMPTY_ROW_MARKER, type TimetableRow } from "./timetableRows";

export interface DraftEntry {
  clientId: string;
  /** Only for entries that exist in the core. */
  id?: string;
  entryType: "LESSON" | "BREAK";
  weekday: SchoolWeekday | null;
  periodNumber: number | null;
  startTime: string | null;
  endTime: string | null;
  subject: string;
  room: string | null;
  teacher: string | null;
  note: string | null;
  position: number;
}

export interface Draft {
  rows: TimetableRow[];
  entries: DraftEntry[];
}

export interface CellDraft {
  subject: string;
  room: string;
  teacher: string;
  note: string;
}

export interface OpenCell {
  weekday: SchoolWeekday;
  row: TimetableRow;
  entry: DraftEntry | null;
}

export const EMPTY_CELL: CellDraft = { subject: "", room: "", teacher: "", note: "" };

/** How the cell dialog names the fields the contract checks. */
export const CELL_FIELDS = { subject: "Unterrichtsfach" };

/**
 * What the contract refuses in a cell's texts (lengths), as the German
 * sentence, checked before the cell enters the draft; null when it fits. An
 * empty subject is left to the dialog's disabled button.
 */
export function cellProblem(cell: CellDraft): string | null {
  if (cell.subject.trim() === "") return null;
  const texts = { subject: cell.subject, room: cell.room || null, teacher: cell.teacher || null, note: cell.note || null };
  return inputProblem(TimetableEntryPatch, texts, { fields: CELL_FIELDS });
}

export const newClientId = (): string => crypto.randomUUID();

/** Only the current marker makes a placeholder; an entry with the older marker is kept and saved like a lesson. */
export const isPlaceholder = (entry: Pick<DraftEntry, "subject">): boolean => entry.subject === EMPTY_ROW_MARKER;

/** "08:45" plus minutes, hours not wrapped at midnight ("23:30" + 45 gives "24:15"). */
export function addMinutes(time: string, minutes: number): string {
  const [hours, mins] = time.split(":").map(Number);
  const total = hours * 60 + mins + minutes;
  return `${String(Math.floor(total / 60)).padStart(2, "0")}:${String(total % 60).padStart(2, "0")}`;
}

/** Break rows take their times from the lesson rows around them. */
export function withBreakTimes(rows: readonly TimetableRow[]): TimetableRow[] {
  return rows.map((row, index) => {
    if (row.type !== "BREAK") return row;
    const before = rows.slice(0, index).reverse().find((candidate) => candidate.type === "LESSON");
    const after = rows.slice(index + 1).find((candidate) => candidate.type === "LESSON");
    return { ...row, startTime: before?.endTime ?? "", endTime: after?.startTime ?? "" };
  });
}

const renumber = (rows: readonly TimetableRow[]): TimetableRow[] => rows.map((row, position) => ({ ...row, position }));

/**
 * A draft from stored entries. Positions are renumbered 0, 1, 2, … in row
 * order, so that every row's position is its index, as the row operations need.
 */
export function draftFromEntries(stored: ReadonlyArray<TimetableEntry | (Omit<TimetableEntry, "id" | "timetableVersionId"> & { clientId: string })>): Draft {
  const asEntries = stored.map((entry) => ({
    ...entry,
    id: "id" in entry ? entry.id : ("clientId" in entry ? entry.clientId : ""),
    timetableVersionId: "draft",
  })) as TimetableEntry[];
  const derived = deriveTimetableRows(asEntries);
  const positionIndex = new Map(derived.map((row, index) => [row.position, index]));
  const entries: DraftEntry[] = stored.map((entry) => {
    const stable = "clientId" in entry ? { clientId: entry.clientId } : { clientId: entry.id, id: entry.id };
    return {
      ...stable,
      entryType: entry.entryType,
      weekday: entry.weekday,
      periodNumber: entry.periodNumber,
      startTime: entry.startTime,
      endTime: entry.endTime,
      subject: entry.subject,
      room: entry.room,
      teacher: entry.teacher,
      note: entry.note,
      position: positionIndex.get(entry.position) ?? 0,
    };
  });
  const rows = renumber(derived).map((row) => ({ ...row, key: row.breakEntry ? `break-${row.breakEntry.id}` : `row-${row.position}-${row.key}` }));
  return { rows: rows.map(({ breakEntry: _breakEntry, ...row }) => row), entries };
}

/** The draft in the grid's form: the stored id, or else the client id, in the version "draft". */
export function gridEntries(entries: readonly DraftEntry[]): TimetableEntry[] {
  return entries.map(({ clientId, id, ...fields }) => ({ ...fields, id: id ?? clientId, timetableVersionId: "draft" }));
}

export function insertRow(draft: Draft, index: number, type: "LESSON" | "BREAK", options: { deriveBreakTimes?: boolean } = {}): Draft {
  const { rows, entries } = draft;
  let row: TimetableRow;
  if (type === "LESSON") {
    const above = rows.slice(0, index).reverse().find((candidate) => candidate.type === "LESSON");
    const startTime = above?.endTime || "08:00";
    row = {
      key: `draft-${newClientId()}`,
      type,
      periodNumber: rows.filter((candidate) => candidate.type === "LESSON").length + 1,
      startTime,
      endTime: addMinutes(startTime, 45),
      position: index,
    };
  } else {
    row = { key: `draft-${newClientId()}`, type, periodNumber: null, startTime: "", endTime: "", position: index };
  }
  const inserted = renumber([...rows.slice(0, index), row, ...rows.slice(index)]);
  const nextRows = options.deriveBreakTimes === false ? inserted : withBreakTimes(inserted);
  const moved = entries.map((entry) => (entry.position >= index ? { ...entry, position: entry.position + 1 } : entry));
  if (type === "BREAK") {
    moved.push({
      clientId: newClientId(),
      entryType: "BREAK",
      weekday: null,
      periodNumber: null,
      startTime: null,
      endTime: null,
      subject: "Pause",
      room: null,
      teacher: null,
      note: null,
      position: index,
    });
  }
  return { rows: nextRows, entries: moved };
}

export function deleteRow(draft: Draft, row: TimetableRow): Draft {
  const at = row.position;
  const rows = draft.rows.filter((candidate) => candidate.key !== row.key).map((candidate) => (candidate.position > at ? { ...candidate, position: candidate.position - 1 } : candidate));
  const entries = draft.entries
    .filter((entry) => entry.position !== at)
    .map((entry) => (entry.position > at ? { ...entry, position: entry.position - 1 } : entry));
  return { rows: withBreakTimes(rows), entries };
}

export function changeRow(draft: Draft, row: TimetableRow, changed: TimetableRow): Draft {
  const rows = withBreakTimes(draft.rows.map((candidate) => (candidate.key === row.key ? { ...changed, key: row.key, position: row.position } : candidate)));
  const entries = draft.entries.map((entry) =>
    entry.entryType === "LESSON" && entry.position === row.position
      ? { ...entry, periodNumber: changed.periodNumber, startTime: changed.startTime || null, endTime: changed.endTime || null }
      : entry,
  );
  return { rows, entries };
}

export function openCell(draft: Draft, weekday: SchoolWeekday, row: TimetableRow): { cell: OpenCell; cellDraft: CellDraft } {
  const entry =
    draft.entries.find(
      (candidate) => candidate.entryType === "LESSON" && candidate.weekday === weekday && candidate.position === row.position && !isPlaceholder(candidate),
    ) ?? null;
  return {
    cell: { weekday, row, entry },
    cellDraft: entry ? { subject: entry.subject, room: entry.room ?? "", teacher: entry.teacher ?? "", note: entry.note ?? "" } : { ...EMPTY_CELL },
  };
}

const optionalText = (value: string): string | null => {
  const trimmed = value.trim();
  return trimmed === "" ? null : trimmed;
};

export function saveCell(draft: Draft, cell: OpenCell, cellDraft: CellDraft): Draft {
  const { row, entry } = cell;
  const lesson: DraftEntry = {
    clientId: entry?.clientId ?? newClientId(),
    ...(entry?.id ? { id: entry.id } : {}),
    entryType: "LESSON",
    weekday: cell.weekday,
    periodNumber: row.periodNumber,
    startTime: row.startTime || null,
    endTime: row.endTime || null,
    subject: cellDraft.subject.trim(),
    room: optionalText(cellDraft.room),
    teacher: optionalText(cellDraft.teacher),
    note: optionalText(cellDraft.note),
    position: row.position,
  };
  const withoutPlaceholders = draft.entries.filter((candidate) => !(candidate.position === row.position && isPlaceholder(candidate)));
  const index = entry ? withoutPlaceholders.findIndex((candidate) => candidate.clientId === entry.clientId) : -1;
  const entries = index === -1 ? [...withoutPlaceholders, lesson] : withoutPlaceholders.map((candidate, i) => (i === index ? lesson : candidate));
  return { rows: draft.rows, entries };
}

export function clearCell(draft: Draft, clientId: string): Draft {
  return { rows: draft.rows, entries: draft.entries.filter((entry) => entry.clientId !== clientId) };
}

/** The entries to store: every entry but the placeholders, one placeholder per lesson row left without a lesson, by position. */
export function entriesToSave(draft: Draft): DraftEntry[] {
  const kept = draft.entries.filter((entry) => !isPlaceholder(entry));
  for (const row of draft.rows) {
    if (row.type !== "LESSON") continue;
    if (kept.some((entry) => entry.entryType === "LESSON" && entry.position === row.position)) continue;
    kept.push({
      clientId: `empty-${row.key}`,
      entryType: "LESSON",
      weekday: "MONDAY",
      periodNumber: row.periodNumber,
      startTime: row.startTime || null,
      endTime: row.endTime || null,
      subject: EMPTY_ROW_MARKER,
      room: null,
      teacher: null,
      note: null,
      position: row.position,
    });
  }
  // Array.prototype.sort is stable: entries of one position keep their order.
  return kept.sort((a, b) => a.position - b.position);
}

/** The body that creates or updates an entry; a break leaves out what it does not have. */
export function wireForm(entry: DraftEntry): TimetableEntryInput {
  const common = {
    entryType: entry.entryType,
    subject: entry.subject,
    room: entry.room || null,
    teacher: entry.teacher || null,
    note: entry.note || null,
    position: entry.position,
  };
  if (entry.entryType === "BREAK") {
    return {
      ...common,
      ...(entry.weekday ? { weekday: entry.weekday } : {}),
      ...(entry.periodNumber !== null ? { periodNumber: entry.periodNumber } : {}),
      ...(entry.startTime ? { startTime: entry.startTime } : {}),
      ...(entry.endTime ? { endTime: entry.endTime } : {}),
    };
  }
  return { ...common, weekday: entry.weekday, periodNumber: entry.periodNumber, startTime: entry.startTime, endTime: entry.endTime };
}
