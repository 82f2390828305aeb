// Calendars and their events.
import * as z from "zod";

import type { App } from "../app.ts";
import { hasAnyPermission, hasPermission } from "../auth/permissions.ts";
import {
  CalendarEventInput,
  CalendarEventPatch,
  CalendarInput,
  CalendarPatch,
  integerOrText,
  RecurrenceEditScope,
  Timestamp,
  type Calendar,
} from "../contract.ts";
import { accessList, eventsBetween, eventView, granted, mayChangeEvents, newCalendar } from "../domain/calendars.ts";
import { CalendarDate } from "../http/checks.ts";
import type { RequestContext } from "../http/context.ts";
import { ApiError, conflict, forbidden, notFound } from "../http/errors.ts";
import { data, list } from "../http/reply.ts";
import type { Router } from "../http/router.ts";
import type { StoredEvent, StoredUser } from "../store/state.ts";
import { newId } from "../time.ts";

// The body of a replacement takes the shape of a calendar change's access member.
const AccessBody = CalendarPatch.pick({ access: true }).required();

// A day alone stands for its start in UTC.
const Instant = z.union([Timestamp, CalendarDate]).transform((text) => Date.parse(text));
const EventsQuery = z.object({
  from: Instant.optional(),
  to: Instant.optional(),
  calendarId: z.string().optional(),
  userId: z.string().optional(),
  familyOnly: z.enum(["true", "false"]).optional(),
  dedupeRecurring: z.enum(["true", "false"]).optional(),
  limit: integerOrText(0, Number.MAX_SAFE_INTEGER).optional(),
});
const DeleteEventQuery = z.object({ recurrenceEditScope: RecurrenceEditScope.default("THIS_INSTANCE") });

export function registerCalendarRoutes(router: Router, app: App): void {
  const findCalendar = (id: string) => {
    const calendar = app.state.calendars.find((candidate) => candidate.id === id);
    if (!calendar) throw notFound("Calendar");
    return calendar;
  };
  const findEvent = (ctx: RequestContext) => {
    const event = app.state.events.find((candidate) => candidate.id === ctx.param("eventId") && candidate.deletedAt === null);
    if (!event) throw notFound("Event");
    return event;
  };
  const mayManage = (user: StoredUser, calendar: Calendar, own: "calendar.editOwn" | "calendar.deleteOwn", all: "calendar.editAll" | "calendar.deleteAll") => {
    const right = own === "calendar.editOwn" ? "canEdit" : "canDelete";
    if (hasAnyPermission(user, ["admin.calendar", all])) return;
    if (hasPermission(user, own) && granted(calendar, user, right)) return;
    throw forbidden(`Missing permission: ${all}`);
  };
  const calendarChanged = (ctx: RequestContext, calendar: Calendar, event: string) => {
    calendar.updatedAt = app.now().toISOString();
    ctx.emit(event, { calendarId: calendar.id });
    return data(calendar);
  };

  router.get("/calendars", () => list(app.state.calendars));
  router.get("/calendars/:calendarId", (ctx) => data(findCalendar(ctx.param("calendarId"))));

  router.post("/calendars", (ctx) => {
    const user = ctx.userWith("admin.calendar", "calendar.create");
    const input = ctx.input(CalendarInput);
    for (const entry of input.access) app.user(entry.userId);
    if (input.calendarAccountId && !app.state.calendarAccounts.some((a) => a.id === input.calendarAccountId)) {
      throw notFound("Calendar account");
    }
    const calendar = newCalendar(app.family().id, input, app.now().toISOString());
    app.state.calendars.push(calendar);
    app.audit(user, "CALENDAR_CREATED", "CALENDAR", calendar.id, { name: calendar.name });
    return calendarChanged(ctx, calendar, "calendar.created");
  });

  router.patch("/calendars/:calendarId", (ctx) => {
    const { user } = ctx.session();
    const calendar = findCalendar(ctx.param("calendarId"));
    mayManage(user, calendar, "calendar.editOwn", "calendar.editAll");
    const { access, ...patch } = ctx.input(CalendarPatch);
    Object.assign(calendar, patch);
    if (access !== undefined) {
      for (const entry of access) app.user(entry.userId);
      calendar.access = accessList(calendar.id, access);
      app.audit(user, "CALENDAR_ACCESS_UPDATED", "CALENDAR", calendar.id);
    }
    app.audit(user, "CALENDAR_UPDATED", "CALENDAR", calendar.id, { fields: Object.keys(patch) });
    return calendarChanged(ctx, calendar, "calendar.updated");
  });

  router.delete("/calendars/:calendarId", (ctx) => {
    const { user } = ctx.session();
    const calendar = findCalendar(ctx.param("calendarId"));
    mayManage(user, calendar, "calendar.deleteOwn", "calendar.deleteAll");
    app.state.calendars = app.state.calendars.filter((candidate) => candidate.id !== calendar.id);
    app.state.events = app.state.events.filter((event) => event.calendarId !== calendar.id);
    app.audit(user, "CALENDAR_DELETED", "CALENDAR", calendar.id, { name: calendar.name });
    return calendarChanged(ctx, calendar, "calendar.deleted");
  });

  router.put("/calendars/:calendarId/access", (ctx) => {
    const user = ctx.userWith("admin.calendar");
    const calendar = findCalendar(ctx.param("calendarId"));
    const { access } = ctx.input(AccessBody);
    for (const entry of access) app.user(entry.userId);
    calendar.access = accessList(calendar.id, access);
    calendar.updatedAt = app.now().toISOString();
    app.audit(user, "CALENDAR_ACCESS_UPDATED", "CALENDAR", calendar.id);
    ctx.emit("calendar.access.updated", { calendarId: calendar.id });
    return list(calendar.access);
  });

  router.post("/calendars/:calendarId/sync", (ctx) => {
    const user = ctx.userWith("admin.calendar", "calendar.google");
    const calendar = findCalendar(ctx.param("calendarId"));
    const now = app.now().toISOString();
    ctx.emit("calendar.sync.started", { calendarId: calendar.id });
    app.audit(user, "CALENDAR_SYNC_STARTED", "CALENDAR", calendar.id);
    if (calendar.provider !== "LOCAL") {
      app.state.syncJobs.unshift({
        id: newId("sync"),
        familyId: calendar.familyId,
        provider: calendar.provider,
        entityType: "CALENDAR",
        entityId: calendar.id,
        entityName: calendar.name,
        operation: "SYNC",
        payloadJson: null,
        status: "DONE",
        attempts: 1,
        startedAt: now,
        completedAt: now,
        nextRetryAt: null,
        errorCategory: null,
        lastError: null,
        createdAt: now,
        updatedAt: now,
      });
    }
    calendar.lastSyncAt = now;
    calendar.lastSyncError = null;
    calendar.syncStatus = "SYNCED";
    return calendarChanged(ctx, calendar, "calendar.sync.completed");
  });

  router.get("/calendar/events", (ctx) => {
    const { from, to, calendarId, userId, familyOnly, dedupeRecurring, limit } = ctx.queryInput(EventsQuery);
    const seenSeries = new Set<string>();
    const events = eventsBetween(app.state, from ?? null, to ?? null)
      .filter((event) => calendarId === undefined || event.calendarId === calendarId)
      .filter((event) => familyOnly !== "true" || app.state.calendars.some((c) => c.id === event.calendarId && c.isFamilyCalendar))
      .filter((event) => userId === undefined || event.participants.some((p) => p.userId === userId))
      // One entry per series: its earliest occurrence in the range.
      .filter((event) => {
        if (dedupeRecurring !== "true" || event.recurringEventId === null) return true;
        const key = `${event.calendarId}/${event.recurringEventId}`;
        if (seenSeries.has(key)) return false;
        seenSeries.add(key);
        return true;
      })
      .slice(0, limit ?? Infinity);
    return list(events.map((event) => eventView(app.state, event)));
  });

  const participants = (eventId: string, userIds: string[]) => {
    for (const id of userIds) app.user(id);
    return [...new Set(userIds)].map((userId) => ({ id: newId("part"), calendarEventId: eventId, userId, role: "PARTICIPANT" as const }));
  };
  /** The live occurrences of an event's series; an event outside a series is its own series. */
  const seriesOf = (event: StoredEvent) =>
    event.recurringEventId === null
      ? [event]
      : app.state.events.filter(
          (candidate) => candidate.deletedAt === null && candidate.calendarId === event.calendarId && candidate.recurringEventId === event.recurringEventId,
        );
  const requireWritable = (calendar: Calendar) => {
    if (calendar.readOnly) throw conflict("CALENDAR_READ_ONLY", "The calendar is read-only");
  };
  const checkRange = (startAt: string, endAt: string) => {
    if (Date.parse(endAt) < Date.parse(startAt)) throw new ApiError(400, "VALIDATION_ERROR", "endAt lies before startAt");
  };

  router.post("/calendar/events", (ctx) => {
    const { user } = ctx.session();
    const input = ctx.input(CalendarEventInput);
    const calendar = findCalendar(input.calendarId);
    if (!mayChangeEvents(calendar, user, "canCreate")) throw forbidden("No right to add events to this calendar");
    requireWritable(calendar);
    checkRange(input.startAt, input.endAt);
    const now = app.now().toISOString();
    const id = newId("evt");
    const event: StoredEvent = {
      id,
      familyId: calendar.familyId,
      calendarId: calendar.id,
      provider: calendar.provider,
      externalId: null,
      title: input.title,
      description: input.description ?? null,
      startAt: input.startAt,
      endAt: input.endAt,
      allDay: input.allDay,
      location: input.location ?? null,
      source: calendar.provider,
      syncStatus: "SYNCED",
      externalUpdatedAt: null,
      recurringEventId: null,
      originalStartAt: null,
      recurrenceRule: null,
      recurrenceInstanceType: "SINGLE",
      deletedAt: null,
      conflict: null,
      createdAt: now,
      updatedAt: now,
      version: 1,
      participants: participants(id, [...input.participantUserIds, ...(input.assignedUserIds ?? [])]),
    };
    app.state.events.push(event);
    app.audit(user, "CALENDAR_EVENT_CREATED", "CALENDAR_EVENT", id, { title: event.title });
    ctx.emit("calendar.event.created", { eventId: id, calendarId: calendar.id });
    return data(eventView(app.state, event));
  });

  router.patch("/calendar/events/:eventId", (ctx) => {
    const { user } = ctx.session();
    const event = findEvent(ctx);
    const calendar = findCalendar(event.calendarId);
    if (!mayChangeEvents(calendar, user, "canEdit")) throw forbidden("No right to change events of this calendar");
    requireWritable(calendar);
    const { recurrenceEditScope, participantUserIds, startAt, endAt, ...patch } = ctx.input(CalendarEventPatch);
    checkRange(startAt ?? event.startAt, endAt ?? event.endAt);
    // A whole series moves by as much as this occurrence moves; each keeps its own date.
    const shift = startAt === undefined ? 0 : Date.parse(startAt) - Date.parse(event.startAt);
    const length = Date.parse(endAt ?? event.endAt) - Date.parse(startAt ?? event.startAt);
    const now = app.now().toISOString();
    for (const target of recurrenceEditScope === "SERIES" ? seriesOf(event) : [event]) {
      Object.assign(target, patch);
      if (target === event) {
        target.startAt = startAt ?? target.startAt;
        target.endAt = endAt ?? target.endAt;
      } else if (startAt !== undefined || endAt !== undefined) {
        const start = Date.parse(target.startAt) + shift;
        target.startAt = new Date(start).toISOString();
        target.endAt = new Date(start + length).toISOString();
      }
      if (participantUserIds !== undefined) target.participants = participants(target.id, participantUserIds);
      target.version += 1;
      target.updatedAt = now;
    }
    app.audit(user, "CALENDAR_EVENT_UPDATED", "CALENDAR_EVENT", event.id, { scope: recurrenceEditScope });
    ctx.emit("calendar.event.updated", { eventId: event.id, calendarId: calendar.id });
    return data(eventView(app.state, event));
  });

  router.delete("/calendar/events/:eventId", (ctx) => {
    const { user } = ctx.session();
    const event = findEvent(ctx);
    const calendar = findCalendar(event.calendarId);
    if (!mayChangeEvents(calendar, user, "canDelete")) throw forbidden("No right to delete events of this calendar");
    requireWritable(calendar);
    const scope = ctx.queryInput(DeleteEventQuery).recurrenceEditScope;
    const now = app.now().toISOString();
    for (const target of scope === "SERIES" ? seriesOf(event) : [event]) {
      target.deletedAt = now;
      target.updatedAt = now;
    }
    app.audit(user, "CALENDAR_EVENT_DELETED", "CALENDAR_EVENT", event.id, { title: event.title, scope });
    ctx.emit("calendar.event.deleted", { eventId: event.id, calendarId: calendar.id });
    return data(eventView(app.state, event));
  });
}
