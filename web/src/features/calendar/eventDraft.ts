// The event form's draft and the request bodies made from it.
import type { CalendarEvent, CalendarEventInput, CalendarEventPatch, RecurrenceEditScope } from "../../contract";
import { addDaysToDateKey } from "../../lib/dateKeys";
import { askForDate, fieldDate, toLocalInput, wallSpan, type WallSpan } from "../../lib/wallClock";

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

/** Stored instants of an event's times; a field that still shows its own is sent as stored. */
interface KeptTimes {
  startAt?: string;
  endAt?: string;
}

/**
 * What the form's times are saved as, or which field keeps them from being
 * saved. Timed: UTC instants with milliseconds and Z, read on the device's
 * clock, except the times in `kept`. All-day: the days at "T00:00:00.000Z",
 * the end exclusive and after the start; a field that holds no day blocks the
 * save, as it does for a timed event.
 */
export function eventTimes(draft: Pick<EventDraft, "startAt" | "endAt" | "allDay">, kept: KeptTimes = {}): WallSpan {
  if (!draft.allDay) return wallSpan(draft.startAt, draft.endAt, kept);
  const startDate = fieldDate(draft.startAt);
  if (!startDate) return { ok: false, field: "start", problem: askForDate("Start") };
  const endInput = fieldDate(draft.endAt);
  if (!endInput) return { ok: false, field: "end", problem: askForDate("Ende") };
  const endDate = endInput > startDate ? endInput : addDaysToDateKey(startDate, 1);
  return { ok: true, startAt: `${startDate}T00:00:00.000Z`, endAt: `${endDate}T00:00:00.000Z`, notes: { start: null, end: null } };
}

/** The times to send; a field that cannot be read fails before any request. */
export function toEventTimes(draft: Pick<EventDraft, "startAt" | "endAt" | "allDay">, kept: KeptTimes = {}): { startAt: string; endAt: string } {
  const times = eventTimes(draft, kept);
  if (!times.ok) throw new InvalidEventTimeError();
  return { startAt: times.startAt, endAt: times.endAt };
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

/** The stored instants of an event's timed fields that still show them; an all-day draft re-reads its days. */
export function keptTimes(event: CalendarEvent | undefined, draft: Pick<EventDraft, "allDay">): KeptTimes {
  if (!event || draft.allDay || event.allDay) return {};
  return { startAt: event.startAt, endAt: event.endAt };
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
  const touched = draft.startAt !== initial.startAt || draft.endAt !== initial.endAt || draft.allDay !== initial.allDay;
  const times = touched
    ? toEventTimes(draft, keptTimes(event, draft))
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
