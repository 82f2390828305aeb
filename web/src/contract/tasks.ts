// Tasks, task templates and routines.
import * as z from "zod";
import { RoutineStatus, TaskPriority, TaskStatus, VisibilityState } from "./enums.js";
import { Id, integer, optionalWithoutDefaults, text, TimeOfDay, Timestamp, trimmedText } from "./primitives.js";

const Stars = integer(0, 3);
const Title = trimmedText({ min: 1, max: 160 });
const Description = trimmedText({ max: 2000 }).nullable();

// A task made from a template keeps the template's title and description as snapshots.
export const Task = z.object({
  id: Id,
  templateId: Id.nullable(),
  familyId: Id,
  titleSnapshot: text({ min: 1 }),
  descriptionSnapshot: z.string().nullable(),
  assigneeId: Id.nullable(),
  assigneeIds: z.array(Id),
  dueAt: Timestamp.nullable(),
  startsAt: Timestamp.nullable(),
  status: TaskStatus,
  verificationRequired: z.boolean(),
  stars: Stars,
  completedBy: Id.nullable(),
  completedAt: Timestamp.nullable(),
  verifiedBy: Id.nullable(),
  verifiedAt: Timestamp.nullable(),
  createdAt: Timestamp,
  updatedAt: Timestamp,
});
export type Task = z.infer<typeof Task>;

const taskInputShape = {
  title: Title,
  description: Description.optional(),
  assigneeId: Id.optional(),
  assigneeIds: z.array(Id).min(1).optional(),
  dueAt: Timestamp.nullable().optional(),
  startsAt: Timestamp.nullable().optional(),
  verificationRequired: z.boolean().default(true),
  stars: Stars.optional(),
};

export const TaskInput = z.object(taskInputShape).check((ctx) => {
  const { assigneeId, assigneeIds } = ctx.value;
  if (assigneeId === undefined && (assigneeIds === undefined || assigneeIds.length === 0)) {
    ctx.issues.push({ code: "custom", message: "ASSIGNEE_REQUIRED", input: ctx.value });
  }
});
export type TaskInput = z.input<typeof TaskInput>;

export const TaskPatch = z.object(optionalWithoutDefaults(taskInputShape));
export type TaskPatch = z.input<typeof TaskPatch>;

export const TaskVerificationInput = z.object({ stars: Stars.optional() });
export type TaskVerificationInput = z.input<typeof TaskVerificationInput>;

export const TaskTemplate = z.object({
  id: Id,
  familyId: Id,
  title: z.string(),
  description: z.string().nullable(),
  defaultAssigneeId: Id.nullable(),
  recurrenceRule: z.string().nullable(),
  verificationRequired: z.boolean(),
  stars: Stars,
  priority: TaskPriority,
  category: z.string().nullable(),
  active: z.boolean(),
  startsAt: Timestamp.nullable(),
  endsAt: Timestamp.nullable(),
  createdBy: Id,
  createdAt: Timestamp,
  updatedAt: Timestamp,
});
export type TaskTemplate = z.infer<typeof TaskTemplate>;

// Every field may be left out; the defaults apply when a template is created.
export const TaskTemplateInput = z.object({
  title: Title.optional(),
  description: Description.optional(),
  defaultAssigneeId: Id.nullable().optional(),
  recurrenceRule: z.string().nullable().optional(),
  verificationRequired: z.boolean().default(false),
  stars: Stars.optional(),
  priority: TaskPriority.default("NORMAL"),
  category: trimmedText({ max: 80 }).nullable().optional(),
  active: z.boolean().default(true),
  startsAt: Timestamp.nullable().optional(),
  endsAt: Timestamp.nullable().optional(),
});
export type TaskTemplateInput = z.input<typeof TaskTemplateInput>;

export const RoutineStepTemplate = z.object({
  id: Id,
  routineTemplateId: Id,
  title: z.string(),
  position: integer(),
  required: z.boolean(),
});
export type RoutineStepTemplate = z.infer<typeof RoutineStepTemplate>;

export const RoutineTemplate = z.object({
  id: Id,
  familyId: Id,
  title: z.string(),
  description: z.string().nullable(),
  assigneeIds: z.array(Id),
  recurrenceRule: z.string().nullable(),
  verificationRequired: z.boolean(),
  visibleFromTime: TimeOfDay.nullable(),
  visibleUntilTime: TimeOfDay.nullable(),
  active: z.boolean(),
  createdBy: Id,
  createdAt: Timestamp,
  updatedAt: Timestamp,
  steps: z.array(RoutineStepTemplate),
});
export type RoutineTemplate = z.infer<typeof RoutineTemplate>;

// Every field may be left out; the defaults apply when a template is created.
export const RoutineTemplateInput = z.object({
  title: Title.optional(),
  description: Description.optional(),
  assigneeIds: z.array(Id).min(1).optional(),
  recurrenceRule: z.string().nullable().optional(),
  verificationRequired: z.boolean().default(false),
  visibleFromTime: TimeOfDay.nullable().optional(),
  visibleUntilTime: TimeOfDay.nullable().optional(),
  active: z.boolean().default(true),
  steps: z
    .array(z.object({ title: trimmedText({ min: 1 }), required: z.boolean().default(true) }))
    .min(1)
    .optional(),
});
export type RoutineTemplateInput = z.input<typeof RoutineTemplateInput>;

export const RoutineInstanceStep = z.object({
  id: Id,
  routineInstanceId: Id,
  stepTemplateId: Id.nullable(),
  titleSnapshot: z.string(),
  position: integer(),
  required: z.boolean(),
  completed: z.boolean(),
  completedAt: Timestamp.nullable(),
});
export type RoutineInstanceStep = z.infer<typeof RoutineInstanceStep>;

// One routine for one person on one day.
export const RoutineInstance = z.object({
  id: Id,
  routineTemplateId: Id.nullable(),
  familyId: Id,
  assigneeId: Id,
  titleSnapshot: z.string(),
  scheduledFor: Timestamp,
  status: RoutineStatus,
  verificationRequired: z.boolean(),
  visibleFromTime: TimeOfDay.nullable(),
  visibleUntilTime: TimeOfDay.nullable(),
  startedAt: Timestamp.nullable(),
  completedAt: Timestamp.nullable(),
  completedBy: Id.nullable(),
  verifiedAt: Timestamp.nullable(),
  verifiedBy: Id.nullable(),
  visibilityState: VisibilityState,
  createdAt: Timestamp,
  updatedAt: Timestamp,
  steps: z.array(RoutineInstanceStep),
});
export type RoutineInstance = z.infer<typeof RoutineInstance>;

// The person who verifies.
export const RoutineVerificationInput = z.object({ userId: Id });
export type RoutineVerificationInput = z.input<typeof RoutineVerificationInput>;
