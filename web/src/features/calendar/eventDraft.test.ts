import { describe, expect, it } from "vitest";
import { sampleEvent } from "../../contract/testing/samples";
import type { CalendarEvent } from "../../contract";
import { changeBody, createBody, draftFromEvent, eventTimes, isRecurringEvent, newDraft, toEventTimes, type EventDraft } from "./eventDraft";
import { eventTimeText } from "./eventTimeText";

function stored(fields: Partial<CalendarEvent>): CalendarEvent {
  return { ...(sampleEvent() as CalendarEvent), ...fields };
}

describe("times sent", () => {
  it.each([
    ["winter", { startAt: "2026-01-15T09:00", endAt: "2026-01-15T10:30", allDay: false }, ["2026-01-15T08:00:00.000Z", "2026-01-15T09:30:00.000Z"]],
    ["the night the clocks go forward", { startAt: "2026-03-29T01:30", endAt: "2026-03-29T03:30", allDay: false }, ["2026-03-29T00:30:00.000Z", "2026-03-29T01:30:00.000Z"]],
    ["summer", { startAt: "2026-07-01T00:00", endAt: "2026-07-01T23:59", allDay: false }, ["2026-06-30T22:00:00.000Z", "2026-07-01T21:59:00.000Z"]],
    ["one all-day date", { startAt: "2026-05-01T00:00", endAt: "2026-05-02T00:00", allDay: true }, ["2026-05-01T00:00:00.000Z", "2026-05-02T00:00:00.000Z"]],
    ["all-day end on the start", { startAt: "2026-05-01T09:00", endAt: "2026-05-01T10:00", allDay: true }, ["2026-05-01T00:00:00.000Z", "2026-05-02T00:00:00.000Z"]],
    ["all-day end before the start", { startAt: "2026-05-03T00:00", endAt: "2026-05-01T00:00", allDay: true }, ["2026-05-03T00:00:00.000Z", "2026-05-04T00:00:00.000Z"]],
    ["all-day over three days", { startAt: "2026-05-01T00:00", endAt: "2026-05-04T00:00", allDay: true }, ["2026-05-01T00:00:00.000Z", "2026-05-04T00:00:00.000Z"]],
    ["all-day across the spring change", { startAt: "2026-03-28T00:00", endAt: "2026-03-30T00:00", allDay: true }, ["2026-03-28T00:00:00.000Z", "2026-03-30T00:00:00.000Z"]],
  ])("%s", (_, draft, [startAt, endAt]) => {
    expect(toEventTimes(draft)).toEqual({ startAt, endAt });
  });

  it.each([
    ["", "2026-01-15T10:00", false],
    ["2026-01-15T09:00", "kaputt", false],
    ["2026-02-30T09:00", "2026-03-01T10:00", false],
    // A day field that cannot be read is never read as "one day after the start".
    ["2026-12-28T00:00", "10.13.2027", true],
    ["2026-12-28T00:00", "", true],
    ["28.13.2026", "2027-01-02T00:00", true],
  ])("an event with start %j and end %j (all-day %s) fails before any request", (startAt, endAt, allDay) => {
    expect(() => toEventTimes({ startAt, endAt, allDay })).toThrow("INVALID_EVENT_TIME");
  });

  it.each([
    [false, "„Ende“ bitte als TT.MM.JJJJ HH:MM angeben"],
    [true, "„Ende“ bitte als TT.MM.JJJJ angeben"],
  ])("an unreadable end (all-day %s) asks for %j", (allDay, problem) => {
    expect(eventTimes({ startAt: "2026-12-28T00:00", endAt: "10.13.2027", allDay })).toEqual({ ok: false, field: "end", problem });
  });
});

describe("drafts", () => {
  it("an all-day event shows its stored dates, the end exclusive", () => {
    const draft = draftFromEvent(stored({ allDay: true, startAt: "2026-05-01T00:00:00.000Z", endAt: "2026-05-02T00:00:00.000Z" }));
    expect([draft.startAt, draft.endAt]).toEqual(["2026-05-01T00:00", "2026-05-02T00:00"]);
  });

  it("a timed event shows local time and null texts as empty", () => {
    const draft = draftFromEvent(stored({ allDay: false, startAt: "2026-03-29T08:00:00.000Z", endAt: "2026-03-29T09:00:00.000Z", location: null, description: null }));
    expect(draft).toMatchObject({ startAt: "2026-03-29T10:00", endAt: "2026-03-29T11:00", location: "", description: "" });
  });

  it("a new event starts at the given moment, lasts an hour and takes the first calendar", () => {
    expect(newDraft(new Date(2026, 9, 25, 2, 30), "cal-1")).toMatchObject({ startAt: "2026-10-25T02:30", endAt: "2026-10-25T02:30", calendarId: "cal-1", allDay: false });
    expect(newDraft(new Date(2026, 4, 1, 9, 0), undefined)).toMatchObject({ startAt: "2026-05-01T09:00", endAt: "2026-05-01T10:00", calendarId: "" });
  });

  it("the create body sends empty texts as null and keeps the title as typed", () => {
    const draft = { ...newDraft(new Date(2026, 4, 1, 9), "cal-1"), title: "  Sport ", participantUserIds: ["u2", "u1"] };
    expect(createBody(draft)).toEqual({
      title: "  Sport ",
      calendarId: "cal-1",
      startAt: "2026-05-01T07:00:00.000Z",
      endAt: "2026-05-01T08:00:00.000Z",
      allDay: false,
      location: null,
      description: null,
      participantUserIds: ["u2", "u1"],
    });
  });
});

describe("the change body", () => {
  const instance = stored({
    allDay: false,
    startAt: "2026-05-05T15:00:30.250Z",
    endAt: "2026-05-05T16:30:00.000Z",
    recurringEventId: "series-1",
    recurrenceInstanceType: "INSTANCE",
    provider: "GOOGLE",
  });

  it.each([
    ["this occurrence, times untouched: resent as stored, seconds and all", "THIS_INSTANCE", {}, { startAt: instance.startAt, endAt: instance.endAt }],
    ["the whole series, times untouched: no times, so the series keeps its own", "SERIES", {}, {}],
    ["the whole series, start moved: the new times", "SERIES", { startAt: "2026-05-05T18:00" }, { startAt: "2026-05-05T16:00:00.000Z", endAt: "2026-05-05T16:30:00.000Z" }],
    ["this occurrence, end moved: the start as stored", "THIS_INSTANCE", { endAt: "2026-05-05T19:00" }, { startAt: instance.startAt, endAt: "2026-05-05T17:00:00.000Z" }],
    ["this occurrence, made all-day: both read again as dates", "THIS_INSTANCE", { allDay: true }, { startAt: "2026-05-05T00:00:00.000Z", endAt: "2026-05-06T00:00:00.000Z" }],
  ] as const)("%s", (_, scope, edit, times) => {
    const draft = { ...draftFromEvent(instance), ...edit, title: "Neu" };
    const body = changeBody(instance, draft, scope);
    expect(body).toMatchObject({ title: "Neu", recurrenceEditScope: scope, allDay: draft.allDay });
    expect({ startAt: body.startAt, endAt: body.endAt }).toEqual({ startAt: undefined, endAt: undefined, ...times });
    expect(body).not.toHaveProperty("calendarId");
  });
});

// Berlin: the clocks go forward at 02:00 on 28 March 2027 and back at 03:00 on 31 October 2027.
describe("times on the nights the clocks change", () => {
  it.each([
    ["start and end in the skipped hour: the start moves to 03:00, the end keeps the length typed", "2027-03-28T02:30", "2027-03-28T02:45", ["2027-03-28T01:00:00.000Z", "2027-03-28T01:15:00.000Z"]],
    ["start skipped, end after the change: the end stays", "2027-03-28T02:30", "2027-03-28T03:30", ["2027-03-28T01:00:00.000Z", "2027-03-28T01:30:00.000Z"]],
    ["start skipped, end much later: the end stays where it was typed", "2027-03-28T02:00", "2027-03-28T10:00", ["2027-03-28T01:00:00.000Z", "2027-03-28T08:00:00.000Z"]],
    ["only the end skipped: the end moves to 03:00", "2027-03-28T01:30", "2027-03-28T02:30", ["2027-03-28T00:30:00.000Z", "2027-03-28T01:00:00.000Z"]],
    ["around the change: real time between the two", "2027-03-28T01:30", "2027-03-28T03:30", ["2027-03-28T00:30:00.000Z", "2027-03-28T01:30:00.000Z"]],
  ])("%s", (_, startAt, endAt, [start, end]) => {
    const times = toEventTimes({ startAt, endAt, allDay: false });
    expect(times).toEqual({ startAt: start, endAt: end });
    expect(Date.parse(times.endAt)).toBeGreaterThan(Date.parse(times.startAt));
  });

  it("a new event made in the skipped hour is never of zero length", () => {
    const body = createBody({ ...newDraft(undefined, "cal-1"), title: "Nacht", startAt: "2027-03-28T02:30", endAt: "2027-03-28T03:00" });
    expect([body.startAt, body.endAt]).toEqual(["2027-03-28T01:00:00.000Z", "2027-03-28T01:30:00.000Z"]);
  });

  it("an event whose start alone is changed into the skipped hour keeps its stored end", () => {
    const night = stored({ allDay: false, startAt: "2027-03-28T00:30:00.000Z", endAt: "2027-03-28T05:00:00.000Z", recurringEventId: null, recurrenceRule: null, recurrenceInstanceType: "SINGLE" });
    const draft = { ...draftFromEvent(night), startAt: "2027-03-28T02:30" };
    expect(draft.endAt).toBe("2027-03-28T07:00");
    const body = changeBody(night, draft, "THIS_INSTANCE");
    expect([body.startAt, body.endAt]).toEqual(["2027-03-28T01:00:00.000Z", "2027-03-28T05:00:00.000Z"]);
  });

  // Stored at the second 02:30 (01:30Z, winter time) to 03:30 (02:30Z).
  const repeated = stored({ allDay: false, startAt: "2027-10-31T01:30:00.000Z", endAt: "2027-10-31T02:30:00.000Z", recurringEventId: null, recurrenceRule: null, recurrenceInstanceType: "SINGLE" });

  it.each<[string, Partial<EventDraft>, string[]]>([
    ["only the end changed: the start keeps its stored moment", { endAt: "2027-10-31T04:00" }, ["2027-10-31T01:30:00.000Z", "2027-10-31T03:00:00.000Z"]],
    ["only the start changed: the end keeps its stored moment", { startAt: "2027-10-31T01:00" }, ["2027-10-30T23:00:00.000Z", "2027-10-31T02:30:00.000Z"]],
    ["only the title changed: both as stored", { title: "Nur Titel" }, ["2027-10-31T01:30:00.000Z", "2027-10-31T02:30:00.000Z"]],
  ])("%s", (_, edit, [startAt, endAt]) => {
    const draft = { ...draftFromEvent(repeated), ...edit };
    expect(draft.startAt).toBe(edit.startAt ?? "2027-10-31T02:30");
    const body = changeBody(repeated, draft, "THIS_INSTANCE");
    expect([body.startAt, body.endAt]).toEqual([startAt, endAt]);
  });
});

describe("series and time texts", () => {
  it.each([
    [{ recurringEventId: null, recurrenceRule: null, recurrenceInstanceType: "SINGLE" as const }, false],
    [{ recurringEventId: "s", recurrenceRule: null, recurrenceInstanceType: "SINGLE" as const }, true],
    [{ recurringEventId: null, recurrenceRule: "RRULE:FREQ=DAILY", recurrenceInstanceType: "SINGLE" as const }, true],
    [{ recurringEventId: null, recurrenceRule: null, recurrenceInstanceType: "MASTER" as const }, true],
  ])("isRecurringEvent(%j) = %s", (fields, expected) => {
    expect(isRecurringEvent(fields)).toBe(expected);
  });

  it.each([
    ["one all-day day", { allDay: true, startAt: "2026-05-01T00:00:00.000Z", endAt: "2026-05-02T00:00:00.000Z" }, "01.05.2026"],
    ["all-day range", { allDay: true, startAt: "2026-05-01T00:00:00.000Z", endAt: "2026-05-04T00:00:00.000Z" }, "01.05.2026 - 03.05.2026"],
    ["all-day end not after start", { allDay: true, startAt: "2026-05-01T00:00:00.000Z", endAt: "2026-05-01T00:00:00.000Z" }, "01.05.2026"],
    ["timed within a day", { allDay: false, startAt: "2026-03-29T08:00:00.000Z", endAt: "2026-03-29T09:30:00.000Z" }, "29.03.2026 10:00 - 11:30"],
    ["timed over midnight", { allDay: false, startAt: "2026-05-01T20:00:00.000Z", endAt: "2026-05-01T23:00:00.000Z" }, "01.05.2026 22:00 - 02.05.2026 01:00"],
    ["timed at 23:30 UTC in winter", { allDay: false, startAt: "2026-01-10T23:30:00.000Z", endAt: "2026-01-11T00:00:00.000Z" }, "11.01.2026 00:30 - 01:00"],
  ])("%s", (_, event, text) => {
    expect(eventTimeText(event)).toBe(text);
  });

  it("the entry list shows only the start of a short timed event", () => {
    expect(eventTimeText({ allDay: false, startAt: "2026-03-29T08:00:00.000Z", endAt: "2026-03-29T09:30:00.000Z" }, { startOnlyWithinDay: true })).toBe("29.03.2026 10:00");
  });
});
