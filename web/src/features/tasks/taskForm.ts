// The task editor's draft: how it is made from a task or a copy, checked,
// and turned into the body the core receives. Due and visible-from times are
// edited as local date-time texts and sent as UTC instants, read through the
// one reader of wall-clock times.
import { inputProblem } from "../../api/errorText";
import { TaskInput, type Task } from "../../contract";
import { toLocalInput, wallInstant, type WallInstant } from "../../lib/wallClock";

export interface TaskForm {
  title: string;
  description: string;
  assigneeIds: string[];
  /** "YYYY-MM-DDTHH:MM" in local time, empty for none. */
  dueAt: string;
  startsAt: string;
  verificationRequired: boolean;
  stars: number;
}

export function newTaskForm(): TaskForm {
  return { title: "", description: "", assigneeIds: [], dueAt: "", startsAt: "", verificationRequired: true, stars: 0 };
}

function localInputOf(iso: string | null): string {
  if (!iso) return "";
  const date = new Date(iso);
  return Number.isNaN(date.getTime()) ? "" : toLocalInput(date);
}

/** The stored times of the task being edited: a field that still shows its own sends it back unchanged. */
export type StoredTaskTimes = Pick<Task, "dueAt" | "startsAt"> | undefined;

const TIME_LABELS = { dueAt: "Erledigen bis", startsAt: "Sichtbar ab" } as const;

function timeToSend(form: TaskForm, field: keyof typeof TIME_LABELS, stored: StoredTaskTimes): WallInstant {
  return wallInstant(form[field], TIME_LABELS[field], stored?.[field]);
}

/** What the form tells under each time field: a time the clocks skip and where it was moved. */
export function taskTimeNotes(form: TaskForm, stored?: StoredTaskTimes): { dueAt: string | null; startsAt: string | null } {
  const note = (field: keyof typeof TIME_LABELS) => {
    const time = timeToSend(form, field, stored);
    return time.ok ? time.note : null;
  };
  return { dueAt: note("dueAt"), startsAt: note("startsAt") };
}

const instantOf = (time: WallInstant) => (time.ok ? time.instant : null);

/** The time a due date typed without one means: the end of that day, as "Bis heute" sets it. */
export const END_OF_DAY = "23:59";

/** Today at 23:59 local time. */
export function endOfToday(now: Date = new Date()): string {
  return `${toLocalInput(now).slice(0, 10)}T${END_OF_DAY}`;
}

export function taskFormOf(task: Task): TaskForm {
  return {
    title: task.titleSnapshot,
    description: task.descriptionSnapshot ?? "",
    assigneeIds: [...task.assigneeIds],
    dueAt: localInputOf(task.dueAt),
    startsAt: localInputOf(task.startsAt),
    verificationRequired: task.verificationRequired,
    stars: task.stars,
  };
}

export interface CopyTask {
  id: string;
  titleSnapshot: string;
  descriptionSnapshot?: unknown;
  assigneeIds: string[];
  verificationRequired: boolean;
  stars: number;
}

/** The navigation state "Noch mal" hands over, accepted only in the expected shape. */
export function copyTaskOf(state: unknown): CopyTask | null {
  if (typeof state !== "object" || state === null) return null;
  const copy = (state as { copyTask?: unknown }).copyTask;
  if (typeof copy !== "object" || copy === null) return null;
  const c = copy as Record<string, unknown>;
  const ok =
    typeof c.id === "string" &&
    typeof c.titleSnapshot === "string" &&
    Array.isArray(c.assigneeIds) &&
    c.assigneeIds.every((id) => typeof id === "string") &&
    typeof c.verificationRequired === "boolean" &&
    typeof c.stars === "number";
  return ok ? (c as unknown as CopyTask) : null;
}

export function copiedTaskForm(copy: CopyTask, now: Date = new Date()): TaskForm {
  return {
    title: copy.titleSnapshot,
    description: typeof copy.descriptionSnapshot === "string" ? copy.descriptionSnapshot : "",
    assigneeIds: [...copy.assigneeIds],
    dueAt: endOfToday(now),
    startsAt: "",
    verificationRequired: copy.verificationRequired,
    stars: copy.verificationRequired ? copy.stars : 0,
  };
}

/** Unchecking verification takes the stars away; checking it keeps them. */
export function withVerification(form: TaskForm, verificationRequired: boolean): TaskForm {
  return { ...form, verificationRequired, stars: verificationRequired ? form.stars : 0 };
}

/** The first rule the draft breaks, or null. */
export function taskFormError(form: TaskForm, stored?: StoredTaskTimes): string | null {
  if (form.title.trim() === "") return "Titel fehlt";
  if (form.assigneeIds.length === 0) return "Mindestens eine Person wählen";
  if (form.verificationRequired && !(form.stars >= 0 && form.stars <= 3)) return "Sterne müssen zwischen 0 und 3 liegen";
  // A time that cannot be read is never sent as "no time".
  for (const field of ["dueAt", "startsAt"] as const) {
    const time = timeToSend(form, field, stored);
    if (!time.ok) return time.problem;
  }
  // Then the contract's own lengths and formats, so the core never refuses what the form let through.
  return inputProblem(TaskInput, taskBody(form, stored));
}

export function taskBody(form: TaskForm, stored?: StoredTaskTimes): TaskInput {
  const description = form.description.trim();
  return {
    title: form.title.trim(),
    description: description === "" ? null : description,
    assigneeIds: form.assigneeIds,
    dueAt: instantOf(timeToSend(form, "dueAt", stored)),
    startsAt: instantOf(timeToSend(form, "startsAt", stored)),
    verificationRequired: form.verificationRequired,
    stars: form.verificationRequired ? form.stars : 0,
  };
}
