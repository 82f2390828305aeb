// Tasks and task templates.
import * as z from "zod";

import type { App } from "../app.ts";
import { hasAnyPermission, hasPermission } from "../auth/permissions.ts";
import { TaskInput, TaskPatch, TaskStatus, TaskTemplateInput, TaskVerificationInput, Timestamp } from "../contract.ts";
import { assigneeOf, assigneesOf, assignTask, creditStars, isAssignee, taskView, tasksOfDay, withdrawStars } from "../domain/tasks.ts";
import { CalendarDate } from "../http/checks.ts";
import type { RequestContext } from "../http/context.ts";
import { ApiError, conflict, forbidden, notFound } from "../http/errors.ts";
import { data } from "../http/reply.ts";
import type { Router } from "../http/router.ts";
import type { StoredTask } from "../store/state.ts";
import { newId } from "../time.ts";

/** A template is created with a title, though every key of its input record is optional. */
export const titleRequired = () =>
  new ApiError(400, "VALIDATION_ERROR", "Request validation failed", [{ path: "title", message: "A new template needs a title" }]);

const TaskQuery = z.object({
  status: TaskStatus.optional(),
  date: CalendarDate.optional(),
  assigneeId: z.string().optional(),
  visibleAt: Timestamp.optional(),
});

export function registerTaskRoutes(router: Router, app: App): void {
  const findTask = (ctx: RequestContext) => {
    const task = app.state.tasks.find((candidate) => candidate.id === ctx.param("taskId"));
    if (!task) throw notFound("Task");
    return task;
  };
  const changed = (ctx: RequestContext, task: StoredTask, event: string) => {
    task.updatedAt = app.now().toISOString();
    ctx.emit(event, { taskId: task.id, assigneeIds: assigneesOf(task), status: task.status });
    return data(taskView(task));
  };

  /**
   * The people a task is offered to, from the list or the one person named;
   * a person named beside a list must be one of it. Each must exist.
   */
  const assigneesFrom = (input: { assigneeId?: string; assigneeIds?: string[] }): string[] | undefined => {
    if (input.assigneeIds !== undefined && input.assigneeId !== undefined && !input.assigneeIds.includes(input.assigneeId)) {
      throw new ApiError(400, "VALIDATION_ERROR", "Request validation failed", [
        { path: "assigneeId", message: "assigneeId must be one of assigneeIds" },
      ]);
    }
    const assignees = input.assigneeIds ?? (input.assigneeId === undefined ? undefined : [input.assigneeId]);
    for (const id of assignees ?? []) app.user(id);
    return assignees;
  };

  router.get("/tasks", (ctx) => {
    const { status, date, assigneeId, visibleAt } = ctx.queryInput(TaskQuery);
    const zone = app.state.family?.timezone ?? "Europe/Berlin";
    const tasks = (date === undefined ? app.state.tasks : tasksOfDay(app.state, date, zone)).filter(
      (task) =>
        (status === undefined || task.status === status) &&
        (assigneeId === undefined || isAssignee(task, assigneeId)) &&
        (visibleAt === undefined || task.startsAt === null || Date.parse(task.startsAt) <= Date.parse(visibleAt)),
    );
    return data(tasks.map(taskView));
  });

  router.get("/tasks/:taskId", (ctx) => data(taskView(findTask(ctx))));

  router.post("/tasks", (ctx) => {
    const { user: actor } = ctx.session();
    const input = ctx.input(TaskInput);
    const assignees = assigneesFrom(input) ?? [];
    const onlySelf = assignees.every((id) => id === actor.id);
    if (!hasAnyPermission(actor, ["admin.task", "task.create"]) && !(onlySelf && hasPermission(actor, "task.createSelf"))) {
      throw forbidden("Missing permission: task.create");
    }
    const now = app.now().toISOString();
    const task: StoredTask = {
      id: newId("task"),
      templateId: null,
      familyId: app.family().id,
      titleSnapshot: input.title,
      descriptionSnapshot: input.description ?? null,
      assigneeId: null,
      assigneeIds: [],
      dueAt: input.dueAt ?? null,
      startsAt: input.startsAt ?? null,
      status: "OPEN",
      verificationRequired: input.verificationRequired,
      stars: input.stars ?? 0,
      completedBy: null,
      completedAt: null,
      verifiedBy: null,
      verifiedAt: null,
      createdAt: now,
      updatedAt: now,
      createdBy: actor.id,
      claimedBy: null,
    };
    assignTask(task, assignees);
    app.state.tasks.push(task);
    app.audit(actor, "TASK_CREATED", "TASK", task.id, { title: task.titleSnapshot });
    return changed(ctx, task, "task.created");
  });

  router.patch("/tasks/:taskId", (ctx) => {
    const { user: actor } = ctx.session();
    const task = findTask(ctx);
    if (!hasPermission(actor, "admin.task") && !(hasPermission(actor, "task.editOwn") && task.createdBy === actor.id)) {
      throw forbidden("Missing permission: admin.task");
    }
    const patch = ctx.input(TaskPatch);
    const assignees = assigneesFrom(patch);
    if (assignees !== undefined) assignTask(task, assignees);
    if (patch.title !== undefined) task.titleSnapshot = patch.title;
    if (patch.description !== undefined) task.descriptionSnapshot = patch.description;
    if (patch.dueAt !== undefined) task.dueAt = patch.dueAt;
    if (patch.startsAt !== undefined) task.startsAt = patch.startsAt;
    if (patch.verificationRequired !== undefined) task.verificationRequired = patch.verificationRequired;
    if (patch.stars !== undefined) task.stars = patch.stars;
    app.audit(actor, "TASK_UPDATED", "TASK", task.id, { fields: Object.keys(patch) });
    return changed(ctx, task, "task.updated");
  });

  router.delete("/tasks/:taskId", (ctx) => {
    const { user: actor } = ctx.session();
    const task = findTask(ctx);
    if (!hasPermission(actor, "admin.task") && !(hasPermission(actor, "task.deleteOwn") && task.createdBy === actor.id)) {
      throw forbidden("Missing permission: admin.task");
    }
    app.state.tasks = app.state.tasks.filter((candidate) => candidate.id !== task.id);
    task.status = "CANCELLED";
    app.audit(actor, "TASK_CANCELLED", "TASK", task.id, { title: task.titleSnapshot });
    return changed(ctx, task, "task.deleted");
  });

  const requireDoer = (ctx: RequestContext, task: StoredTask) => {
    const { user } = ctx.session();
    if (!(isAssignee(task, user.id) && hasPermission(user, "task.complete")) && !hasPermission(user, "admin.task")) {
      throw forbidden("Only the task's assignee may do that");
    }
    return user;
  };

  router.post("/tasks/:taskId/complete", (ctx) => {
    const task = findTask(ctx);
    const actor = requireDoer(ctx, task);
    if (task.status !== "OPEN") throw conflict("TASK_NOT_OPEN", "The task is not open");
    const now = app.now().toISOString();
    task.status = "COMPLETED";
    task.completedBy = actor.id;
    task.completedAt = now;
    if (!task.verificationRequired) creditStars(app.state, task, now);
    app.audit(actor, "TASK_COMPLETED", "TASK", task.id, { title: task.titleSnapshot });
    return changed(ctx, task, "task.completed");
  });

  router.delete("/tasks/:taskId/complete", (ctx) => {
    const task = findTask(ctx);
    const actor = requireDoer(ctx, task);
    if (task.status !== "COMPLETED") throw conflict("TASK_NOT_COMPLETED", "Only a completed task can be reopened");
    task.status = "OPEN";
    task.completedBy = null;
    task.completedAt = null;
    withdrawStars(app.state, task.id);
    app.audit(actor, "TASK_UPDATED", "TASK", task.id, { reopened: true });
    return changed(ctx, task, "task.updated");
  });

  // Whoever grabs an open task offered to them first has it; a later grab by
  // another, or by someone it is not offered to, is refused.
  router.post("/tasks/:taskId/claim", (ctx) => {
    const actor = ctx.userWith("task.claim", "admin.task");
    const task = findTask(ctx);
    if (task.status !== "OPEN") throw conflict("TASK_NOT_OPEN", "The task is not open");
    const assignee = assigneeOf(task);
    if (assignee === actor.id) return data(taskView(task));
    if (task.claimedBy) throw conflict("TASK_ALREADY_CLAIMED", "Someone else has already claimed the task");
    if (!task.assigneeIds.includes(actor.id)) throw conflict("TASK_NOT_OFFERED", "The task is not offered to this person");
    task.claimedBy = actor.id;
    task.assigneeId = actor.id;
    app.audit(actor, "TASK_CLAIMED", "TASK", task.id);
    return changed(ctx, task, "task.updated");
  });

  // The verifier is always the person the session belongs to.
  router.post("/tasks/:taskId/verify", (ctx) => {
    const { user: actor } = ctx.session();
    const task = findTask(ctx);
    const mayVerify =
      hasPermission(actor, "task.verify") || (hasPermission(actor, "task.verifyOwnCreated") && task.createdBy === actor.id);
    if (!mayVerify) throw forbidden("Missing permission: task.verify");
    const { stars } = ctx.input(TaskVerificationInput);
    if (task.status !== "COMPLETED") throw conflict("TASK_NOT_COMPLETED", "Only a completed task can be verified");
    const now = app.now().toISOString();
    task.status = "VERIFIED";
    task.verifiedBy = actor.id;
    task.verifiedAt = now;
    if (stars !== undefined) task.stars = stars;
    if (task.verificationRequired) creditStars(app.state, task, now);
    app.audit(actor, "TASK_VERIFIED", "TASK", task.id, { stars: task.stars });
    if (task.stars > 0) app.audit(actor, "TASK_STARS_AWARDED", "TASK", task.id, { stars: task.stars });
    return changed(ctx, task, "task.verified");
  });

  router.get("/task-templates", (ctx) => {
    ctx.userWith("admin.task");
    return data(app.state.taskTemplates);
  });

  router.post("/task-templates", (ctx) => {
    const actor = ctx.userWith("admin.task");
    const input = ctx.input(TaskTemplateInput);
    if (input.title === undefined) throw titleRequired();
    const now = app.now().toISOString();
    const template = {
      id: newId("tpl"),
      familyId: app.family().id,
      title: input.title,
      description: input.description ?? null,
      defaultAssigneeId: input.defaultAssigneeId ?? null,
      recurrenceRule: input.recurrenceRule ?? null,
      verificationRequired: input.verificationRequired,
      stars: input.stars ?? 0,
      priority: input.priority,
      category: input.category ?? null,
      active: input.active,
      startsAt: input.startsAt ?? null,
      endsAt: input.endsAt ?? null,
      createdBy: actor.id,
      createdAt: now,
      updatedAt: now,
    };
    app.state.taskTemplates.push(template);
    app.audit(actor, "TASK_TEMPLATE_CREATED", "TASK_TEMPLATE", template.id, { title: template.title });
    return data(template);
  });

  router.patch("/task-templates/:templateId", (ctx) => {
    const actor = ctx.userWith("admin.task");
    const template = app.state.taskTemplates.find((candidate) => candidate.id === ctx.param("templateId"));
    if (!template) throw notFound("Task template");
    // Only the keys sent change: the defaults of the input record apply to new templates alone.
    const given = (ctx.body ?? {}) as Record<string, unknown>;
    const input = ctx.input(TaskTemplateInput);
    for (const key of Object.keys(input) as Array<keyof typeof input>) {
      if (key in given) Object.assign(template, { [key]: input[key] });
    }
    template.updatedAt = app.now().toISOString();
    app.audit(actor, "TASK_TEMPLATE_UPDATED", "TASK_TEMPLATE", template.id, { fields: Object.keys(given) });
    return data(template);
  });
}
