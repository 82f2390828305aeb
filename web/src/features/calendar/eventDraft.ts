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

function instantOfLocalInput(value: string): string {
  const match = /^(\d{4})-(\d{2})-(\d{2})T(\d{2}):(\d{2})(?::(\d{2}))?$/.exec(value);
  if (!match) throw new InvalidEventTimeError();
  const [year, month, day, hour, minute, second] = match.slice(1).map((part) => Number(part ?? 0));
  const date = new Date(year, month - 1, day, hour, minute, second);
  if (Number.isNaN(date.getTime()) || date.getMonth() !== month - 1 || date.getDate() !== day) throw new InvalidEventTimeError();
  return date.toISOString();
}

/** Timed: UTC instants with milliseconds and Z. All-day: dates at "T00:00:00.000Z", the end exclusive and after the start. */
export function toEventTimes(draft: Pick<EventDraft, "startAt" | "endAt" | "allDay">): { startAt: string; endAt: string } {
  if (!draft.allDay) return { startAt: instantOfLocalInput(draft.startAt), endAt: instantOfLocalInput(draft.endAt) };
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
 * The change of an existing event. Times the user left alone are sent as
 * stored, to the second; for a whole series they are left out, since this
 * instance's times would otherwise move every instance.
 */
export function changeBody(event: CalendarEvent, draft: EventDraft, scope: RecurrenceEditScope): CalendarEventPatch {
  const initial = draftFromEvent(event);
  const timesTouched = draft.startAt !== initial.startAt || draft.endAt !== initial.endAt || draft.allDay !== initial.allDay;
  const times = timesTouched
    ? toEventTimes(draft)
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
