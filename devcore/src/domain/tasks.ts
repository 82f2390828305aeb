// Tasks as the wire shows them, and the stars they earn.
import type { Task } from "../contract.ts";
import type { State, StoredTask } from "../store/state.ts";
import { localDate, newId } from "../time.ts";

/**
 * The one person a task is assigned to: who claimed it, else its only
 * assignee; none while it is offered to several. Always derived from the
 * stored assignees and the claim, so that it never outlives a change of them.
 */
export function assigneeOf(task: StoredTask): string | null {
  if (task.claimedBy && task.assigneeIds.includes(task.claimedBy)) return task.claimedBy;
  return task.assigneeIds.length === 1 ? task.assigneeIds[0] : null;
}

export function taskView(task: StoredTask): Task {
  const { createdBy, claimedBy, ...view } = task;
  return { ...view, assigneeId: assigneeOf(task) };
}

/** Sets the people a task is offered to, each once; a claim by someone no longer among them ends. */
export function assignTask(task: StoredTask, assigneeIds: readonly string[]): void {
  task.assigneeIds = [...new Set(assigneeIds)];
  if (task.claimedBy && !task.assigneeIds.includes(task.claimedBy)) task.claimedBy = null;
  task.assigneeId = assigneeOf(task);
}

/** The people a task concerns: its one assignee once there is one, else everyone it is offered to. */
export function assigneesOf(task: StoredTask): string[] {
  const assignee = assigneeOf(task);
  return assignee ? [assignee] : task.assigneeIds;
}

export function isAssignee(task: StoredTask, userId: string): boolean {
  return assigneesOf(task).includes(userId);
}

/** Tasks that concern a day: due that day, or without a due date and still open then. */
export function tasksOfDay(state: State, date: string, timeZone: string): StoredTask[] {
  return state.tasks.filter((task) =>
    task.dueAt ? localDate(new Date(task.dueAt), timeZone) === date : task.status === "OPEN" || localDate(new Date(task.updatedAt), timeZone) === date,
  );
}

/** Credits a task's stars to whoever completed it (else its assignees). */
export function creditStars(state: State, task: StoredTask, at: string): void {
  if (task.stars <= 0) return;
  const earners = task.completedBy ? [task.completedBy] : assigneesOf(task);
  for (const userId of earners) {
    state.stars.push({
      id: newId("star"),
      userId,
      sourceType: "TASK",
      sourceId: task.id,
      sourceTitle: task.titleSnapshot,
      stars: task.stars,
      occurredAt: at,
    });
  }
}

export function withdrawStars(state: State, taskId: string): void {
  state.stars = state.stars.filter((entry) => entry.sourceId !== taskId);
}
