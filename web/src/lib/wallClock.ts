// Dates and times that exist: the one reader that every form's dates and
// wall-clock times go through before they are saved. dateTimeText.ts turns
// what the family types into the fields' texts ("YYYY-MM-DD", "HH:MM",
// "YYYY-MM-DDTHH:MM"); this module decides what those texts mean on the
// device's clock, with the device's zone rules.
//
// Writing is strict: hours 00–23 and minutes 00–59, days of the calendar, an
// end after its start. A time the clocks skip (the spring night) moves to the
// first minute after the skip, by itself, and the form says so. A time the
// clocks show twice (the autumn night) is its first showing. A time the user
// left alone keeps the instant it was stored with, since its text can name two
// moments or none. Stored values are read leniently elsewhere, so that an odd
// stored time still shows.
import { formatDateText, parseDateText } from "./dateTimeText";

const MINUTE = 60_000;
const HOUR = 60 * MINUTE;

const pad = (value: number) => String(value).padStart(2, "0");

/** A moment as a date-time field's text, on the device's clock. */
export function toLocalInput(date: Date): string {
  return `${date.getFullYear()}-${pad(date.getMonth() + 1)}-${pad(date.getDate())}T${pad(date.getHours())}:${pad(date.getMinutes())}`;
}

/** "HH:MM" with hours 00–23 and minutes 00–59, as minutes of the day; null for anything else ("25:99", "7:5", ""). */
export function clockMinutes(text: string | null | undefined): number | null {
  const match = /^(\d{2}):(\d{2})$/.exec(text ?? "");
  if (!match) return null;
  const hours = Number(match[1]);
  const minutes = Number(match[2]);
  return hours <= 23 && minutes <= 59 ? hours * 60 + minutes : null;
}

/**
 * What keeps a start and an end time of day from being stored as a span:
 * one of them missing, one that is no time of day, or an end not after the
 * start. Null when both exist and the end comes later.
 */
export function clockSpanProblem(start: string | null | undefined, end: string | null | undefined): "missing" | "start" | "end" | "order" | null {
  if (!start || !end) return "missing";
  const from = clockMinutes(start);
  if (from === null) return "start";
  const to = clockMinutes(end);
  if (to === null) return "end";
  return to > from ? null : "order";
}

/** The day a date or date-time field holds, "YYYY-MM-DD"; null when the field's text is no day of the calendar. */
export function fieldDate(value: string): string | null {
  if (!/^\d{4}-\d{2}-\d{2}(?:T\d{2}:\d{2})?$/.test(value)) return null;
  const date = value.slice(0, 10);
  return parseDateText(date) === date ? date : null;
}

/** What a date and time on the device's clock means. */
export interface WallTime {
  /** The moment to store: for a time the clocks skip, the first moment after the skip. */
  instant: number;
  /** The date and time as typed, counted as if on UTC: the difference of two is the length typed. */
  wall: number;
  /** For a time the clocks skip: what the clock shows at `instant` (HH:MM). */
  movedTo: string | null;
  /** For a time the clocks show twice: the moment of its second showing. */
  secondInstant: number | null;
}

const wallOf = (instant: number) => {
  const date = new Date(instant);
  return Date.UTC(date.getFullYear(), date.getMonth(), date.getDate(), date.getHours(), date.getMinutes());
};
const offsetOf = (instant: number) => -new Date(instant).getTimezoneOffset() * MINUTE;
const clockOf = (instant: number) => toLocalInput(new Date(instant)).slice(11);

/** A date-time field's text ("YYYY-MM-DDTHH:MM") on the device's clock; null when it names no day and time of day. */
export function readWallTime(text: string): WallTime | null {
  const match = /^(\d{4})-(\d{2})-(\d{2})T(\d{2}:\d{2})$/.exec(text);
  if (!match || fieldDate(text) === null) return null;
  const minutes = clockMinutes(match[4]);
  if (minutes === null) return null;
  const wall = Date.UTC(Number(match[1]), Number(match[2]) - 1, Number(match[3])) + minutes * MINUTE;
  let instant = new Date(Number(match[1]), Number(match[2]) - 1, Number(match[3]), Math.floor(minutes / 60), minutes % 60).getTime();
  if (wallOf(instant) !== wall) {
    // Skipped. Engines land on either side of the skip: go to its end, the
    // first moment whose clock shows the typed time or later.
    for (let step = 0; step < 24 * 60 && wallOf(instant) < wall; step++) instant += MINUTE;
    for (let step = 0; step < 24 * 60 && wallOf(instant - MINUTE) >= wall; step++) instant -= MINUTE;
    return { instant, wall, movedTo: clockOf(instant), secondInstant: null };
  }
  // Shown twice: the first showing is an offset change earlier, the second one later.
  const earlier = instant - (offsetOf(instant - 3 * HOUR) - offsetOf(instant));
  if (earlier < instant && wallOf(earlier) === wall) return { instant: earlier, wall, movedTo: null, secondInstant: instant };
  const later = instant + (offsetOf(instant) - offsetOf(instant + 3 * HOUR));
  return { instant, wall, movedTo: null, secondInstant: later > instant && wallOf(later) === wall ? later : null };
}

/** Whether a field still shows the instant it was filled with: then that instant is sent back, to the millisecond. */
export function showsStored(text: string, stored: string | null | undefined): stored is string {
  if (!stored) return false;
  const date = new Date(stored);
  return !Number.isNaN(date.getTime()) && toLocalInput(date) === text;
}

/** How a form asks for a field it could not read. */
export const askForDateTime = (label: string) => `„${label}“ bitte als TT.MM.JJJJ HH:MM angeben`;
export const askForDate = (label: string) => `„${label}“ bitte als TT.MM.JJJJ angeben`;
export const askForTime = (label: string) => `„${label}“ bitte als HH:MM angeben`;

/** The clock time of a moment, with its date when that is not the day typed. */
function savedText(typed: string, instant: number): string {
  const local = toLocalInput(new Date(instant));
  return local.slice(0, 10) === typed.slice(0, 10) ? local.slice(11) : `${formatDateText(local.slice(0, 10))} ${local.slice(11)}`;
}

function skippedNote(label: string, typed: string, instant: number): string {
  return `„${label}“: ${typed.slice(11)} gibt es am ${formatDateText(typed.slice(0, 10))} nicht (Zeitumstellung), gespeichert wird ${savedText(typed, instant)}.`;
}

/** One date-time field as it is saved: null when empty, else the instant, or the field that could not be read. */
export type WallInstant = { ok: true; instant: string | null; note: string | null } | { ok: false; problem: string };

/**
 * A single date-time field (a due time, a visible-from time): empty is none;
 * a field that still shows its stored instant sends that instant; anything
 * else is read on the device's clock, a skipped time moved and told.
 */
export function wallInstant(text: string, label: string, stored?: string | null): WallInstant {
  if (text === "") return { ok: true, instant: null, note: null };
  if (showsStored(text, stored)) return { ok: true, instant: stored, note: null };
  const read = readWallTime(text);
  if (!read) return { ok: false, problem: askForDateTime(label) };
  return { ok: true, instant: new Date(read.instant).toISOString(), note: read.movedTo ? skippedNote(label, text, read.instant) : null };
}

export interface SpanLabels {
  start: string;
  end: string;
}

export type WallSpan =
  | { ok: true; startAt: string; endAt: string; notes: { start: string | null; end: string | null } }
  | { ok: false; field: "start" | "end"; problem: string };

/**
 * A start and an end typed on the device's clock, as the instants to save.
 * A side that still shows its stored instant keeps it. A start the clocks
 * skip moves to the first minute after the skip and the end stays where it
 * is, typed or stored; so does an end the clocks skip. Should the end then no
 * longer lie after the start, it keeps the length typed, so that no event
 * shrinks to nothing or runs backwards through a move. An end the clocks show
 * twice is its second showing when its first would not lie after the start.
 */
export function wallSpan(
  start: string,
  end: string,
  stored: { startAt?: string | null; endAt?: string | null } = {},
  labels: SpanLabels = { start: "Start", end: "Ende" },
): WallSpan {
  const keepStart = showsStored(start, stored.startAt);
  const keepEnd = showsStored(end, stored.endAt);
  if (keepStart && keepEnd) return { ok: true, startAt: stored.startAt as string, endAt: stored.endAt as string, notes: { start: null, end: null } };
  const startRead = readWallTime(start);
  if (!startRead && !keepStart) return { ok: false, field: "start", problem: askForDateTime(labels.start) };
  const endRead = readWallTime(end);
  if (!endRead && !keepEnd) return { ok: false, field: "end", problem: askForDateTime(labels.end) };

  const startInstant = keepStart ? Date.parse(stored.startAt as string) : (startRead as WallTime).instant;
  let endInstant = keepEnd ? Date.parse(stored.endAt as string) : (endRead as WallTime).instant;
  const notes = { start: !keepStart && startRead?.movedTo ? skippedNote(labels.start, start, startInstant) : null, end: null as string | null };
  if (!keepEnd && endRead) {
    if (endRead.secondInstant !== null && endInstant <= startInstant && endRead.secondInstant > startInstant) endInstant = endRead.secondInstant;
    if (endRead.movedTo) notes.end = skippedNote(labels.end, end, endInstant);
  }
  const moved = Boolean(notes.start || notes.end);
  const typedLength = startRead && endRead ? endRead.wall - startRead.wall : 0;
  if (moved && endInstant <= startInstant && typedLength > 0) {
    endInstant = startInstant + typedLength;
    notes.end = endRead?.movedTo
      ? skippedNote(labels.end, end, endInstant)
      : `„${labels.end}“ läge nicht mehr nach „${labels.start}“, gespeichert wird ${savedText(end, endInstant)}.`;
  }
  return { ok: true, startAt: new Date(startInstant).toISOString(), endAt: new Date(endInstant).toISOString(), notes };
}
