// Routine instances and routine templates.
import * as z from "zod";

import type { App } from "../app.ts";
import { hasPermission, requireAnyPermission } from "../auth/permissions.ts";
import { RoutineTemplateInput, RoutineVerificationInput, type RoutineTemplate } from "../contract.ts";
import { ensureRoutines, routinesOfDay, routineView, statusAfterSteps } from "../domain/routines.ts";
import type { RequestContext } from "../http/context.ts";
import { CalendarDate } from "../http/checks.ts";
import { conflict, forbidden, notFound } from "../http/errors.ts";
import { data } from "../http/reply.ts";
import type { Router } from "../http/router.ts";
import { localDate, newId } from "../time.ts";
import { titleRequired } from "./tasks.ts";

const RoutineQuery = z.object({ date: CalendarDate.optional(), assigneeId: z.string().optional() });

export function registerRoutineRoutes(router: Router, app: App): void {
  const zone = () => app.state.family?.timezone ?? "Europe/Berlin";
  const view = (routine: Parameters<typeof routineView>[0]) => routineView(routine, app.now(), zone());

  const findRoutine = (ctx: RequestContext) => {
    const routine = app.state.routines.find((candidate) => candidate.id === ctx.param("routineId"));
    if (!routine) throw notFound("Routine");
    return routine;
  };

  const stepChange = (ctx: RequestContext, completed: boolean) => {
    const { user } = ctx.session();
    const routine = findRoutine(ctx);
    if (routine.assigneeId !== user.id && !hasPermission(user, "admin.routines")) throw forbidden("Only the routine's person may do that");
    if (routine.status === "VERIFIED" || routine.status === "CANCELLED") throw conflict("ROUTINE_CLOSED", "The routine is closed");
    const step = routine.steps.find((candidate) => candidate.id === ctx.param("stepId"));
    if (!step) throw notFound("Routine step");
    const now = app.now().toISOString();
    const wasStarted = routine.startedAt !== null;
    const wasCompleted = routine.status === "COMPLETED";
    step.completed = completed;
    step.completedAt = completed ? now : null;
    routine.status = statusAfterSteps(routine);
    routine.startedAt ??= now;
    routine.completedAt = routine.status === "COMPLETED" ? (routine.completedAt ?? now) : null;
    routine.completedBy = routine.status === "COMPLETED" ? (routine.completedBy ?? user.id) : null;
    routine.updatedAt = now;
    const payload = { routineId: routine.id, stepId: step.id, assigneeId: routine.assigneeId, status: routine.status };
    ctx.emit(completed ? "routine.step.completed" : "routine.step.reopened", payload);
    if (!wasStarted) ctx.emit("routine.started", payload);
    if (!wasCompleted && routine.status === "COMPLETED") ctx.emit("routine.completed", payload);
    return data(view(routine));
  };

  router.get("/routines", (ctx) => {
    const query = ctx.queryInput(RoutineQuery);
    const date = query.date ?? localDate(app.now(), zone());
    if (ensureRoutines(app.state, date, zone(), app.now())) app.store.touch();
    const routines = routinesOfDay(app.state, date, zone()).filter((r) => query.assigneeId === undefined || r.assigneeId === query.assigneeId);
    return data(routines.map(view));
  });

  router.post("/routines/:routineId/steps/:stepId/complete", (ctx) => stepChange(ctx, true));
  router.delete("/routines/:routineId/steps/:stepId/complete", (ctx) => stepChange(ctx, false));

  // The body names the verifier; it must be the person the session belongs
  // to, holding the right to verify.
  router.post("/routines/:routineId/verify", (ctx) => {
    const { user } = ctx.session();
    const { userId } = ctx.input(RoutineVerificationInput);
    if (userId !== user.id) throw forbidden("A verification is accepted only from the signed-in person");
    requireAnyPermission(user, "task.verify", "admin.routines");
    const routine = findRoutine(ctx);
    if (routine.status !== "COMPLETED") throw conflict("ROUTINE_NOT_COMPLETED", "Only a completed routine can be verified");
    const now = app.now().toISOString();
    routine.status = "VERIFIED";
    routine.verifiedAt = now;
    routine.verifiedBy = user.id;
    routine.updatedAt = now;
    app.audit(user, "ROUTINE_VERIFIED", "ROUTINE", routine.id, { title: routine.titleSnapshot });
    ctx.emit("routine.verified", { routineId: routine.id, assigneeId: routine.assigneeId });
    return data(view(routine));
  });

  const findTemplate = (ctx: RequestContext) => {
    const template = app.state.routineTemplates.find((candidate) => candidate.id === ctx.param("templateId"));
    if (!template) throw notFound("Routine template");
    return template;
  };
  const admin = (ctx: RequestContext) => ctx.userWith("admin.routines");
  const steps = (templateId: string, input: { title: string; required: boolean }[]) =>
    input.map((step, position) => ({ id: newId("step"), routineTemplateId: templateId, title: step.title, position, required: step.required }));

  router.get("/routine-templates", (ctx) => {
    admin(ctx);
    return data(app.state.routineTemplates);
  });

  router.get("/routine-templates/:templateId", (ctx) => {
    admin(ctx);
    return data(findTemplate(ctx));
  });

  router.post("/routine-templates", (ctx) => {
    const actor = admin(ctx);
    const input = ctx.input(RoutineTemplateInput);
    if (input.title === undefined) throw titleRequired();
    for (const id of input.assigneeIds ?? []) app.user(id);
    const now = app.now().toISOString();
    const id = newId("rtpl");
    const template: RoutineTemplate = {
      id,
      familyId: app.family().id,
      title: input.title,
      description: input.description ?? null,
      assigneeIds: input.assigneeIds ?? [],
      recurrenceRule: input.recurrenceRule ?? null,
      verificationRequired: input.verificationRequired,
      visibleFromTime: input.visibleFromTime ?? null,
      visibleUntilTime: input.visibleUntilTime ?? null,
      active: input.active,
      createdBy: actor.id,
      createdAt: now,
      updatedAt: now,
      steps: steps(id, input.steps ?? []),
    };
    app.state.routineTemplates.push(template);
    app.audit(actor, "ROUTINE_TEMPLATE_CREATED", "ROUTINE_TEMPLATE", id, { title: template.title });
    ctx.emit("routine.template.created", { templateId: id });
    return data(template);
  });

  router.patch("/routine-templates/:templateId", (ctx) => {
    const actor = admin(ctx);
    const template = findTemplate(ctx);
    const given = (ctx.body ?? {}) as Record<string, unknown>;
    const input = ctx.input(RoutineTemplateInput);
    for (const key of Object.keys(input) as Array<keyof typeof input>) {
      if (!(key in given)) continue;
      if (key === "steps") template.steps = steps(template.id, input.steps ?? []);
      else Object.assign(template, { [key]: input[key] });
    }
    template.updatedAt = app.now().toISOString();
    app.audit(actor, "ROUTINE_TEMPLATE_UPDATED", "ROUTINE_TEMPLATE", template.id, { fields: Object.keys(given) });
    ctx.emit("routine.template.updated", { templateId: template.id });
    return data(template);
  });

  router.delete("/routine-templates/:templateId", (ctx) => {
    const actor = admin(ctx);
    const template = findTemplate(ctx);
    app.state.routineTemplates = app.state.routineTemplates.filter((candidate) => candidate.id !== template.id);
    app.audit(actor, "ROUTINE_TEMPLATE_UPDATED", "ROUTINE_TEMPLATE", template.id, { deleted: true });
    ctx.emit("routine.template.deleted", { templateId: template.id });
    return data(template);
  });
}
