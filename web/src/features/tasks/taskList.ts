// Which tasks the administration list shows, in which section and order.
// Everything is computed against the moment of rendering, so tasks move
// between sections and drop out as time passes.
import type { Task } from "../../contract";

export const RECENT_WINDOW_MS = 259_200_000;

const collator = new Intl.Collator("de-DE");

/** Due time, else visible-from time, else the last change; NaN when that text is no date. */
export function referenceTime(task: Pick<Task, "dueAt" | "startsAt" | "updatedAt">): number {
  return Date.parse(task.dueAt ?? task.startsAt ?? task.updatedAt);
}

/** The person who took the task over decides; only when nobody did, every assigned person counts. */
export function matchesPerson(task: Pick<Task, "assigneeId" | "assigneeIds">, personId: string | null): boolean {
  if (!personId) return true;
  if (task.assigneeId) return task.assigneeId === personId;
  return task.assigneeIds.includes(personId);
}

export function normalizeSearch(text: string): string {
  return text.trim().toLocaleLowerCase("de-DE");
}

export function matchesSearch(task: Pick<Task, "titleSnapshot" | "descriptionSnapshot">, search: string): boolean {
  const needle = normalizeSearch(search);
  if (needle === "") return true;
  return `${task.titleSnapshot} ${task.descriptionSnapshot ?? ""}`.toLocaleLowerCase("de-DE").includes(needle);
}

function byReferenceTime(a: Task, b: Task): number {
  return referenceTime(a) - referenceTime(b) || collator.compare(a.titleSnapshot, b.titleSnapshot);
}

export interface TaskSections {
  active: Task[];
  history: Task[];
}

export function taskSections(tasks: readonly Task[], personId: string | null, search: string, now: number): TaskSections {
  const kept = tasks.filter((task) => {
    if (!matchesPerson(task, personId) || !matchesSearch(task, search)) return false;
    const reference = referenceTime(task);
    // A reference time that is no date fails this comparison, and the task is dropped.
    return reference >= now - RECENT_WINDOW_MS;
  });
  const isActive = (task: Task) => task.status === "OPEN" && !(task.dueAt !== null && Date.parse(task.dueAt) < now);
  return {
    active: kept.filter(isActive).sort(byReferenceTime),
    history: kept.filter((task) => !isActive(task)).sort(byReferenceTime),
  };
}

export const STATUS_LABELS: Record<string, string> = { OPEN: "Offen", COMPLETED: "Erledigt", VERIFIED: "Bestätigt" };

export function statusLabel(status: string): string {
  return STATUS_LABELS[status] ?? "Gelöscht";
}

const chipTime = new Intl.DateTimeFormat("de-DE", {
  weekday: "short",
  day: "2-digit",
  month: "2-digit",
  hour: "2-digit",
  minute: "2-digit",
});

export function formatTaskTime(iso: string): string {
  const time = Date.parse(iso);
  return Number.isNaN(time) ? iso : chipTime.format(time);
}
