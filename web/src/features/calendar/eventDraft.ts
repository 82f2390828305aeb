// The event form's draft and the request bodies made from it.
import type { CalendarEvent, CalendarEventInput, CalendarEventPatch, RecurrenceEditScope } from "../../contract";
import { addDaysToDateKey } from "../../lib/dateKeys";

export interface EventDraft {
  title: string;
  calendarId: string;
  /** datetime-local text, YYYY-MM-DDTHH:MM */
  startAt: string;
  endAt: string;
  allDay: boolean;
  location: string;
  description: string;
  participantUserIds: string[];
}

const pad = (value: number) => String(value).padStart(2, "0");

/** A moment as a datetime-local value in the device's zone. */
export function toLocalInput(date: Date): string {
  return `${date.getFullYear()}-${pad(date.getMonth() + 1)}-${pad(date.getDate())}T${pad(date.getHours())}:${pad(date.getMinutes())}`;
}

export function draftFromEvent(event: CalendarEvent): EventDraft {
  return {
    title: event.title,
    calendarId: event.calendarId,
    startAt: event.allDay ? `${event.startAt.slice(0, 10)}T00:00` : toLocalInput(new Date(event.startAt)),
    endAt: event.allDay ? `${event.endAt.slice(0, 10)}T00:00` : toLocalInput(new Date(event.endAt)),
    allDay: event.allDay,
    location: event.location ?? "",
    description: event.description ?? "",
    participantUserIds: event.participants.map((participant) => participant.userId),
  };
}

export function newDraft(initialDate: Date | undefined, calendarId: string | undefined): EventDraft {
  const start = initialDate ?? new Date();
  return {
    title: "",
    calendarId: calendarId ?? "",
    startAt: toLocalInput(start),
    endAt: toLocalInput(new Date(start.getTime() + 3_600_000)),
    allDay: false,
    location: "",
    description: "",
    participantUserIds: [],
  };
}

export class InvalidEventTimeError extends Error {
  constructor() {
    super("INVALID_EVENT_TIME");
  }
}

interface LocalReading {
  instant: number;
  /** The typed wall-clock time as if it were UTC: the length between two inputs as typed. */
  wall: number;
  /** The device's clock skips this time (the night the clocks go forward). */
  inGap: boolean;
}

const wallOf = (date: Date) =>
  Date.UTC(date.getFullYear(), date.getMonth(), date.getDate(), date.getHours(), date.getMinutes(), date.getSeconds());

function readLocalInput(value: string): LocalReading {
  const match = /^(\d{4})-(\d{2})-(\d{2})T(\d{2}):(\d{2})(?::(\d{2}))?$/.exec(value);
  if (!match) throw new InvalidEventTimeError();
  const [year, month, day, hour, minute, second] = match.slice(1).map((part) => Number(part ?? 0));
  const wall = Date.UTC(year, month - 1, day, hour, minute, second);
  const calendarDay = new Date(wall);
  if (Number.isNaN(wall) || calendarDay.getUTCMonth() !== month - 1 || calendarDay.getUTCDate() !== day || hour > 23 || minute > 59) {
    throw new InvalidEventTimeError();
  }
  const date = new Date(year, month - 1, day, hour, minute, second);
  return { instant: date.getTime(), wall, inGap: wallOf(date) !== wall };
}

/**
 * The first moment the device's clock shows at or after a time it skips. The
 * engine reads a skipped time with the offset before the change, which lands
 * after the change: step back while the clock still shows the typed time or later.
 */
function firstInstantAfterGap(reading: LocalReading): number {
  let instant = reading.instant;
  while (wallOf(new Date(instant - 60_000)) >= reading.wall) instant -= 60_000;
  return instant;
}

/** Stored instants of the times the user left alone; they are sent as they are. */
export interface KeptTimes {
  startAt?: string;
  endAt?: string;
}

function timedTimes(draft: Pick<EventDraft, "startAt" | "endAt">, kept: KeptTimes): { startAt: string; endAt: string } {
  if (kept.startAt !== undefined && kept.endAt !== undefined) return { startAt: kept.startAt, endAt: kept.endAt };
  const end = readLocalInput(draft.endAt);
  if (kept.startAt === undefined) {
    const start = readLocalInput(draft.startAt);
    if (start.inGap) {
      // A start the clock skips moves to the first minute after the change and
      // the event keeps the length typed; reading both inputs as they are would
      // put the start onto the end (02:30–03:30 becomes 03:30–03:30).
      const startInstant = firstInstantAfterGap(start);
      return { startAt: new Date(startInstant).toISOString(), endAt: new Date(startInstant + (end.wall - start.wall)).toISOString() };
    }
    return { startAt: new Date(start.instant).toISOString(), endAt: kept.endAt ?? new Date(end.instant).toISOString() };
  }
  return { startAt: kept.startAt, endAt: new Date(end.instant).toISOString() };
}

/**
 * Timed: UTC instants with milliseconds and Z, except the times in `kept`.
 * All-day: dates at "T00:00:00.000Z", the end exclusive and after the start.
 */
export function toEventTimes(draft: Pick<EventDraft, "startAt" | "endAt" | "allDay">, kept: KeptTimes = {}): { startAt: string; endAt: string } {
  if (!draft.allDay) return timedTimes(draft, kept);
  const startDate = draft.startAt.slice(0, 10);
  const endInput = draft.endAt.slice(0, 10);
  const endDate = endInput > startDate ? endInput : /^\d{4}-\d{2}-\d{2}$/.test(startDate) ? addDaysToDateKey(startDate, 1) : startDate;
  return { startAt: `${startDate}T00:00:00.000Z`, endAt: `${endDate}T00:00:00.000Z` };
}

const orNull = (text: string) => (text === "" ? null : text);

export function createBody(draft: EventDraft): CalendarEventInput {
  return {
    title: draft.title,
    calendarId: draft.calendarId,
    ...toEventTimes(draft),
    allDay: draft.allDay,
    location: orNull(draft.location),
    description: orNull(draft.description),
    participantUserIds: draft.participantUserIds,
  };
}

/**
 * The change of an existing event. Only a time the user changed is read
 * again: an untouched one is sent as stored, to the second, since its text
 * can name two moments (the hour the clocks go back) or none. For a whole
 * series untouched times are left out, since this instance's times would
 * otherwise move every instance.
 */
export function changeBody(event: CalendarEvent, draft: EventDraft, scope: RecurrenceEditScope): CalendarEventPatch {
  const initial = draftFromEvent(event);
  const startTouched = draft.startAt !== initial.startAt;
  const endTouched = draft.endAt !== initial.endAt;
  const kindTouched = draft.allDay !== initial.allDay;
  const kept: KeptTimes = kindTouched || draft.allDay ? {} : { startAt: startTouched ? undefined : event.startAt, endAt: endTouched ? undefined : event.endAt };
  const times =
    startTouched || endTouched || kindTouched
      ? toEventTimes(draft, kept)
      : scope === "SERIES"
        ? {}
        : { startAt: event.startAt, endAt: event.endAt };
  return {
    title: draft.title,
    ...times,
    allDay: draft.allDay,
    location: orNull(draft.location),
    description: orNull(draft.description),
    participantUserIds: draft.participantUserIds,
    recurrenceEditScope: scope,
  };
}

/** Part of a series for the form's notice: a series id, a rule, or an instance type other than SINGLE. */
export function isRecurringEvent(event: Pick<CalendarEvent, "recurringEventId" | "recurrenceRule" | "recurrenceInstanceType">): boolean {
  return event.recurringEventId !== null || event.recurrenceRule !== null || event.recurrenceInstanceType !== "SINGLE";
}
