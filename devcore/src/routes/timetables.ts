// Timetables: plans, versions, entries, suspensions, CSV import and export.
import * as z from "zod";

import type { App } from "../app.ts";
import { hasPermission } from "../auth/permissions.ts";
import {
  TimetableCsvImportInput,
  TimetableEntryInput,
  TimetableEntryPatch,
  TimetableInput,
  TimetablePatch,
  TimetableSuspensionInput,
  TimetableVersionCopyInput,
  TimetableVersionInput,
  TimetableVersionPatch,
  type Timetable,
  type TimetableEntry,
  type TimetableVersion,
} from "../contract.ts";
import { parseTimetableCsv, timetableCsv } from "../domain/timetableCsv.ts";
import { moveVersion, placeVersion } from "../domain/timetableVersions.ts";
import { detailOf, effectiveFor, entriesOf, summaryOf, versionAt, versionsOf } from "../domain/timetables.ts";
import { CalendarDate, entryTimeIssues } from "../http/checks.ts";
import type { RequestContext } from "../http/context.ts";
import { ApiError, forbidden, notFound, unauthorized, validationFailed } from "../http/errors.ts";
import { data, list, RawReply } from "../http/reply.ts";
import type { Router } from "../http/router.ts";
import { localDate, newId } from "../time.ts";

const DayQuery = z.object({ date: CalendarDate.optional() });
const TimetablesQuery = DayQuery.extend({ userId: z.string().min(1, "userId is required") });
const ExportQuery = z.object({ versionId: z.string().optional() });

function refuseTimesThatDoNotExist(entry: Parameters<typeof entryTimeIssues>[0]): void {
  const issues = entryTimeIssues(entry);
  if (issues.length > 0) throw new ApiError(400, "VALIDATION_ERROR", "Request validation failed", issues);
}

export function registerTimetableRoutes(router: Router, app: App): void {
  const today = () => localDate(app.now(), app.state.family?.timezone ?? "Europe/Berlin");
  const dayOf = (ctx: RequestContext) => ctx.queryInput(DayQuery).date ?? today();
  // A plan itself (its name, versions, suspensions, the plan as a whole) is
  // the parents' to manage; "timetable.edit" covers only the entries of the
  // holder's own plan (entryWriter below) and checking a CSV text.
  const planManager = (ctx: RequestContext) => ctx.userWith("admin.timetables");
  const editor = (ctx: RequestContext) => ctx.userWith("timetable.edit", "admin.timetables");
  const findTimetable = (id: string) => {
    const timetable = app.state.timetables.find((candidate) => candidate.id === id);
    if (!timetable) throw notFound("Timetable");
    return timetable;
  };
  const findVersion = (id: string) => {
    const version = app.state.timetableVersions.find((candidate) => candidate.id === id);
    if (!version) throw notFound("Timetable version");
    return version;
  };
  const findEntry = (ctx: RequestContext) => {
    const entry = app.state.timetableEntries.find((candidate) => candidate.id === ctx.param("entryId"));
    if (!entry) throw notFound("Timetable entry");
    return entry;
  };
  /**
   * Who may write an entry of a version: an "admin.timetables" holder, or
   * the plan's own person holding "timetable.edit". So that a child can
   * correct its plan at the kiosk without signing in, a write without a
   * session that grants it is accepted only for today's version of an active
   * plan whose person holds "timetable.edit"; it is recorded without an actor.
   */
  const entryWriter = (ctx: RequestContext, version: TimetableVersion) => {
    const timetable = findTimetable(version.timetableId);
    const session = ctx.optionalSession();
    if (session) {
      const { user } = session;
      if (hasPermission(user, "admin.timetables")) return user;
      if (user.id === timetable.personId && hasPermission(user, "timetable.edit")) return user;
    }
    const person = app.state.users.find((candidate) => candidate.id === timetable.personId);
    const todays = versionAt(app.state, timetable.id, today());
    if (timetable.active && person?.active && hasPermission(person, "timetable.edit") && todays?.id === version.id) return null;
    throw session ? forbidden("Missing permission: admin.timetables") : unauthorized();
  };
  const touched = (ctx: RequestContext, timetableId: string) => {
    const timetable = findTimetable(timetableId);
    timetable.updatedAt = app.now().toISOString();
    ctx.emit("timetable.updated", { timetableId });
  };
  /** A new version, fitted among the plan's others (see `placeVersion`). */
  const addVersion = (timetableId: string, validFrom: string, createdBy: string, copiedFrom: string | null): TimetableVersion => {
    const now = app.now().toISOString();
    const version: TimetableVersion = {
      id: newId("ttv"),
      timetableId,
      validFrom,
      validTo: null,
      copiedFromVersionId: copiedFrom,
      createdBy,
      createdAt: now,
      updatedAt: now,
    };
    placeVersion(app.state, version, today(), now);
    return version;
  };
  const addEntries = (versionId: string, entries: Array<Omit<TimetableEntry, "id" | "timetableVersionId">>) => {
    for (const entry of entries) app.state.timetableEntries.push({ ...entry, id: newId("tte"), timetableVersionId: versionId });
  };
  const createTimetable = (personId: string, name: string): Timetable => {
    app.user(personId);
    const now = app.now().toISOString();
    const timetable = { id: newId("tt"), familyId: app.family().id, personId, name, active: true, createdAt: now, updatedAt: now };
    app.state.timetables.push(timetable);
    return timetable;
  };

  router.get("/timetables", (ctx) => {
    const query = ctx.queryInput(TimetablesQuery);
    const date = query.date ?? today();
    return list(app.state.timetables.filter((t) => t.personId === query.userId).map((t) => summaryOf(app.state, t, date)));
  });

  router.get("/timetables/suggestions", (ctx) => {
    ctx.optionalSession();
    const distinct = (values: Array<string | null>) =>
      [...new Set(values.filter((value): value is string => Boolean(value)))].sort((a, b) => a.localeCompare(b, "de"));
    const lessons = app.state.timetableEntries.filter((entry) => entry.entryType === "LESSON");
    return data({
      subjects: distinct(lessons.map((entry) => entry.subject)),
      rooms: distinct(lessons.map((entry) => entry.room)),
      teachers: distinct(lessons.map((entry) => entry.teacher)),
    });
  });

  router.post("/timetables", (ctx) => {
    const actor = planManager(ctx);
    const input = ctx.input(TimetableInput);
    const timetable = createTimetable(input.personId, input.name);
    addVersion(timetable.id, input.validFrom, actor.id, null);
    app.audit(actor, "TIMETABLE_CREATED", "TIMETABLE", timetable.id, { name: timetable.name });
    ctx.emit("timetable.created", { timetableId: timetable.id });
    return data(detailOf(app.state, timetable, input.validFrom));
  });

  router.post("/timetables/csv/preview", (ctx) => {
    editor(ctx);
    const { csv } = ctx.input(TimetableCsvImportInput.pick({ csv: true }));
    return data(parseTimetableCsv(csv));
  });

  router.post("/timetables/csv/import", (ctx) => {
    const actor = planManager(ctx);
    const input = ctx.input(TimetableCsvImportInput);
    const preview = parseTimetableCsv(input.csv);
    if (preview.errors.length > 0) throw new ApiError(400, "TIMETABLE_CSV_INVALID", "The CSV text has errors", preview.errors);
    let timetable: Timetable;
    if (input.timetableId !== undefined) timetable = findTimetable(input.timetableId);
    else if (input.personId !== undefined && input.name !== undefined) timetable = createTimetable(input.personId, input.name);
    else throw new ApiError(400, "VALIDATION_ERROR", "Either timetableId or personId and name are required");
    const version = addVersion(timetable.id, input.validFrom, actor.id, null);
    addEntries(
      version.id,
      preview.entries.map((entry) => ({
        ...entry,
        weekday: entry.weekday ?? null,
        startTime: entry.startTime ?? null,
        endTime: entry.endTime ?? null,
        room: entry.room ?? null,
        teacher: entry.teacher ?? null,
        note: entry.note ?? null,
      })),
    );
    app.audit(actor, "TIMETABLE_IMPORTED", "TIMETABLE", timetable.id, { entries: preview.entries.length });
    touched(ctx, timetable.id);
    return data(detailOf(app.state, timetable, input.validFrom));
  });

  router.get("/timetables/:timetableId", (ctx) => {
    ctx.optionalSession();
    return data(detailOf(app.state, findTimetable(ctx.param("timetableId")), dayOf(ctx)));
  });

  router.patch("/timetables/:timetableId", (ctx) => {
    const actor = planManager(ctx);
    const timetable = findTimetable(ctx.param("timetableId"));
    const patch = ctx.input(TimetablePatch);
    Object.assign(timetable, patch);
    app.audit(actor, "TIMETABLE_UPDATED", "TIMETABLE", timetable.id, { fields: Object.keys(patch) });
    touched(ctx, timetable.id);
    return data(timetable);
  });

  // A deleted plan leaves daily use but is kept, inactive, so that it can be reactivated.
  router.delete("/timetables/:timetableId", (ctx) => {
    const actor = planManager(ctx);
    const timetable = findTimetable(ctx.param("timetableId"));
    timetable.active = false;
    timetable.updatedAt = app.now().toISOString();
    app.audit(actor, "TIMETABLE_UPDATED", "TIMETABLE", timetable.id, { deleted: true });
    ctx.emit("timetable.deleted", { timetableId: timetable.id });
    return data({ id: timetable.id, deleted: true });
  });

  router.get("/timetables/:timetableId/versions", (ctx) => {
    ctx.optionalSession();
    return list(versionsOf(app.state, findTimetable(ctx.param("timetableId")).id));
  });

  router.post("/timetables/:timetableId/versions", (ctx) => {
    const actor = planManager(ctx);
    const timetable = findTimetable(ctx.param("timetableId"));
    const { validFrom } = ctx.input(TimetableVersionInput);
    const version = addVersion(timetable.id, validFrom, actor.id, null);
    app.audit(actor, "TIMETABLE_VERSION_CREATED", "TIMETABLE_VERSION", version.id, { validFrom });
    touched(ctx, timetable.id);
    return data(version);
  });

  router.post("/timetables/:timetableId/versions/copy", (ctx) => {
    const actor = planManager(ctx);
    const timetable = findTimetable(ctx.param("timetableId"));
    const input = ctx.input(TimetableVersionCopyInput);
    const source = findVersion(input.sourceVersionId);
    if (source.timetableId !== timetable.id) throw notFound("Timetable version");
    // Taken first: the new version may replace the very version it copies.
    const entries = entriesOf(app.state, source.id).map(({ id, timetableVersionId, ...entry }) => entry);
    const version = addVersion(timetable.id, input.validFrom, actor.id, source.id);
    addEntries(version.id, entries);
    app.audit(actor, "TIMETABLE_VERSION_COPIED", "TIMETABLE_VERSION", version.id, { from: source.id });
    touched(ctx, timetable.id);
    return data(version);
  });

  router.patch("/timetables/:timetableId/versions/:versionId", (ctx) => {
    const actor = planManager(ctx);
    const version = findVersion(ctx.param("versionId"));
    if (version.timetableId !== ctx.param("timetableId")) throw notFound("Timetable version");
    const patch = ctx.input(TimetableVersionPatch);
    if (patch.validTo !== undefined && patch.validTo !== null && patch.validTo < (patch.validFrom ?? version.validFrom)) {
      throw new ApiError(400, "VALIDATION_ERROR", "validTo lies before validFrom");
    }
    // A version that has not begun may take another start, as a new version would (a retried save moves its half-made version).
    if (patch.validFrom !== undefined) moveVersion(app.state, version, patch.validFrom, today(), app.now().toISOString());
    if (patch.validTo !== undefined) version.validTo = patch.validTo;
    version.updatedAt = app.now().toISOString();
    app.audit(actor, "TIMETABLE_VERSION_UPDATED", "TIMETABLE_VERSION", version.id, { validFrom: version.validFrom, validTo: version.validTo });
    touched(ctx, version.timetableId);
    return data(version);
  });

  router.post("/timetable-versions/:versionId/entries", (ctx) => {
    const version = findVersion(ctx.param("versionId"));
    const actor = entryWriter(ctx, version);
    const input = ctx.input(TimetableEntryInput);
    refuseTimesThatDoNotExist(input);
    const entry: TimetableEntry = {
      id: newId("tte"),
      timetableVersionId: version.id,
      entryType: input.entryType,
      weekday: input.weekday ?? null,
      periodNumber: input.periodNumber ?? null,
      startTime: input.startTime ?? null,
      endTime: input.endTime ?? null,
      subject: input.subject,
      room: input.room ?? null,
      teacher: input.teacher ?? null,
      note: input.note ?? null,
      position: input.position ?? entriesOf(app.state, version.id).length,
    };
    app.state.timetableEntries.push(entry);
    app.audit(actor, "TIMETABLE_ENTRY_CREATED", "TIMETABLE_ENTRY", entry.id, { subject: entry.subject });
    touched(ctx, version.timetableId);
    return data(entry);
  });

  router.patch("/timetable-entries/:entryId", (ctx) => {
    const entry = findEntry(ctx);
    const actor = entryWriter(ctx, findVersion(entry.timetableVersionId));
    const patch = ctx.input(TimetableEntryPatch);
    const changed = { ...entry, ...patch };
    // The lesson rule holds for the entry as it will be, not only for the change.
    const checked = TimetableEntryInput.safeParse(changed);
    if (!checked.success) throw validationFailed(checked.error);
    // Times are checked when the change names them: a stored odd time does not block a change of the subject.
    if (patch.startTime !== undefined || patch.endTime !== undefined || patch.entryType !== undefined) refuseTimesThatDoNotExist(changed);
    Object.assign(entry, patch);
    app.audit(actor, "TIMETABLE_ENTRY_UPDATED", "TIMETABLE_ENTRY", entry.id, { fields: Object.keys(patch) });
    touched(ctx, findVersion(entry.timetableVersionId).timetableId);
    return data(entry);
  });

  router.delete("/timetable-entries/:entryId", (ctx) => {
    const entry = findEntry(ctx);
    const actor = entryWriter(ctx, findVersion(entry.timetableVersionId));
    app.state.timetableEntries = app.state.timetableEntries.filter((candidate) => candidate.id !== entry.id);
    app.audit(actor, "TIMETABLE_ENTRY_DELETED", "TIMETABLE_ENTRY", entry.id, { subject: entry.subject });
    touched(ctx, findVersion(entry.timetableVersionId).timetableId);
    return data(entry);
  });

  router.get("/users/:userId/timetable", (ctx) => {
    ctx.optionalSession();
    const user = app.user(ctx.param("userId"));
    return data(effectiveFor(app.state, user.id, dayOf(ctx)));
  });

  router.post("/timetables/:timetableId/suspensions", (ctx) => {
    const actor = planManager(ctx);
    const timetable = findTimetable(ctx.param("timetableId"));
    const input = ctx.input(TimetableSuspensionInput);
    if (input.to < input.from) throw new ApiError(400, "VALIDATION_ERROR", "to lies before from");
    const suspension = { id: newId("tts"), timetableId: timetable.id, ...input, source: "MANUAL" as const };
    app.state.timetableSuspensions.push(suspension);
    app.audit(actor, "TIMETABLE_SUSPENDED", "TIMETABLE_SUSPENSION", suspension.id, { from: input.from, to: input.to });
    touched(ctx, timetable.id);
    return data(suspension);
  });

  router.get("/timetables/:timetableId/suspensions", (ctx) => {
    ctx.optionalSession();
    const timetable = findTimetable(ctx.param("timetableId"));
    return list(app.state.timetableSuspensions.filter((s) => s.timetableId === timetable.id));
  });

  router.get("/timetables/:timetableId/export.csv", (ctx) => {
    ctx.session();
    const timetable = findTimetable(ctx.param("timetableId"));
    const { versionId } = ctx.queryInput(ExportQuery);
    const version = versionId === undefined ? versionAt(app.state, timetable.id, today()) : findVersion(versionId);
    if (!version || version.timetableId !== timetable.id) throw notFound("Timetable version");
    return new RawReply(200, "text/csv; charset=utf-8", timetableCsv(entriesOf(app.state, version.id)), {
      "content-disposition": 'attachment; filename="stundenplan.csv"',
    });
  });
}
