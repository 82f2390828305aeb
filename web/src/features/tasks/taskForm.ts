// The task editor's draft: how it is made from a task or a copy, checked,
// and turned into the body the core receives. Due and visible-from times are
// edited as local date-time texts and sent as UTC instants.
import { inputProblem } from "../../api/errorText";
import { TaskInput, type Task } from "../../contract";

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

const pad = (value: number) => String(value).padStart(2, "0");

/** The local date-time text of an instant, as a datetime-local field shows it. */
export function toLocalInput(date: Date): string {
  return `${date.getFullYear()}-${pad(date.getMonth() + 1)}-${pad(date.getDate())}T${pad(date.getHours())}:${pad(date.getMinutes())}`;
}

function localInputOf(iso: string | null): string {
  if (!iso) return "";
  const date = new Date(iso);
  return Number.isNaN(date.getTime()) ? "" : toLocalInput(date);
}

/** A datetime-local text read as local time, as UTC text; null when empty or no date. */
export function localInputToUtc(text: string): string | null {
  if (text === "") return null;
  const match = /^(\d{4})-(\d{2})-(\d{2})T(\d{2}):(\d{2})$/.exec(text);
  if (!match) return null;
  const [, y, m, d, h, min] = match.map(Number);
  const date = new Date(y, m - 1, d, h, min);
  return Number.isNaN(date.getTime()) ? null : date.toISOString();
}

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
export function taskFormError(form: TaskForm): string | null {
  if (form.title.trim() === "") return "Titel fehlt";
  if (form.assigneeIds.length === 0) return "Mindestens eine Person wählen";
  if (form.verificationRequired && !(form.stars >= 0 && form.stars <= 3)) return "Sterne müssen zwischen 0 und 3 liegen";
  // A time that cannot be read is never sent as "no time".
  if (form.dueAt !== "" && localInputToUtc(form.dueAt) === null) return "„Erledigen bis“ bitte als TT.MM.JJJJ HH:MM angeben";
  if (form.startsAt !== "" && localInputToUtc(form.startsAt) === null) return "„Sichtbar ab“ bitte als TT.MM.JJJJ HH:MM angeben";
  // Then the contract's own lengths and formats, so the core never refuses what the form let through.
  return inputProblem(TaskInput, taskBody(form));
}

export function taskBody(form: TaskForm): TaskInput {
  const description = form.description.trim();
  return {
    title: form.title.trim(),
    description: description === "" ? null : description,
    assigneeIds: form.assigneeIds,
    dueAt: localInputToUtc(form.dueAt),
    startsAt: localInputToUtc(form.startsAt),
    verificationRequired: form.verificationRequired,
    stars: form.verificationRequired ? form.stars : 0,
  };
}
