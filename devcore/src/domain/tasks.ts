// Tasks as the wire shows them, and the stars they earn.
import type { Task } from "../contract.ts";
import type { State, StoredTask } from "../store/state.ts";
import { localDate, newId } from "../time.ts";

export function taskView(task: StoredTask): Task {
  const { createdBy, ...view } = task;
  return view;
}

export function isAssignee(task: Task, userId: string): boolean {
  return task.assigneeId === userId || task.assigneeIds.includes(userId);
}

export function assigneesOf(task: Task): string[] {
  return task.assigneeIds.length > 0 ? task.assigneeIds : task.assigneeId ? [task.assigneeId] : [];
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
