// The records that carry a new plan or an import from page to page: handed
// over as navigation state and kept in session storage, so that a reload in
// the middle loses nothing.
import { TimetableCsvPreview } from "../../contract";

export const CREATE_DRAFT_KEY = "tovena:timetable-create-draft";
export const IMPORT_SETUP_KEY = "tovena:timetable-import-setup";
export const IMPORT_DRAFT_KEY = "tovena:timetable-import-draft";

export interface TimetableCreateDraft {
  kind: "timetable-create-draft";
  personId: string;
  personName: string;
  name: string;
  validFrom: string;
}

export interface TimetableImportSetup {
  kind: "timetable-import-setup";
  personId: string;
  personName: string;
  name: string;
  validFrom: string;
  timetableId?: string;
  targetLabel: "neu" | "bestehend";
}

export type ImportEntry = TimetableCsvPreview["entries"][number];

export interface TimetableImportDraft {
  kind: "timetable-import-draft";
  personId: string;
  name: string;
  validFrom: string;
  entries: ImportEntry[];
  timetableId?: string;
}

const record = (value: unknown): Record<string, unknown> | null =>
  typeof value === "object" && value !== null && !Array.isArray(value) ? (value as Record<string, unknown>) : null;
const filled = (value: unknown): value is string => typeof value === "string" && value !== "";

export function isCreateDraft(value: unknown): value is TimetableCreateDraft {
  const r = record(value);
  return r?.kind === "timetable-create-draft" && filled(r.personId) && filled(r.name) && filled(r.validFrom);
}

export function isImportSetup(value: unknown): value is TimetableImportSetup {
  const r = record(value);
  return r?.kind === "timetable-import-setup" && filled(r.validFrom) && (filled(r.timetableId) || (filled(r.personId) && filled(r.name)));
}

/** Entries are checked one by one against the contract, so a tampered stored record cannot reach the editor. */
export function isImportDraft(value: unknown): value is TimetableImportDraft {
  const r = record(value);
  return r?.kind === "timetable-import-draft" && Array.isArray(r.entries) && TimetableCsvPreview.shape.entries.safeParse(r.entries).success;
}

/** The navigation state when it is valid, else the stored record when that is valid, else none. */
export function readRecord<T>(state: unknown, key: string, valid: (value: unknown) => value is T): T | null {
  if (valid(state)) return state;
  try {
    const text = sessionStorage.getItem(key);
    if (text === null) return null;
    const parsed: unknown = JSON.parse(text);
    return valid(parsed) ? parsed : null;
  } catch {
    return null;
  }
}

export function storeRecord(key: string, value: unknown): void {
  try {
    sessionStorage.setItem(key, JSON.stringify(value));
  } catch {
    // Without storage the navigation state still carries the record.
  }
}

export function forgetDrafts(): void {
  try {
    sessionStorage.removeItem(IMPORT_DRAFT_KEY);
    sessionStorage.removeItem(CREATE_DRAFT_KEY);
  } catch {
    // Nothing stored, nothing to forget.
  }
}

/** YYYY-MM-DD of the device's calendar date. */
export function localDateText(date: Date): string {
  return `${date.getFullYear()}-${String(date.getMonth() + 1).padStart(2, "0")}-${String(date.getDate()).padStart(2, "0")}`;
}

/** The calendar day before a YYYY-MM-DD date, computed at noon UTC so month and year ends come out right. */
export function dayBefore(date: string): string {
  const noon = new Date(`${date}T12:00:00Z`);
  noon.setUTCDate(noon.getUTCDate() - 1);
  return noon.toISOString().slice(0, 10);
}

export function tomorrow(now: Date): string {
  const next = new Date(now.getFullYear(), now.getMonth(), now.getDate() + 1);
  return localDateText(next);
}
