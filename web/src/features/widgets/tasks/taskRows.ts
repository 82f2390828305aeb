// Which of the day's tasks are rows and which are up for grabs, and what one
// row may do for the person in front of the kiosk.
import type { Task } from "../../../contract";

/** Open, without assignee and offered to more than one person: whoever grabs it first. */
export function isClaimable(task: Task): boolean {
  return task.status === "OPEN" && task.assigneeId === null && task.assigneeIds.length > 1;
}

/** Cancelled tasks are dropped; the rest keep the core's order. */
export function splitTasks(tasks: readonly Task[]): { rows: Task[]; claimable: Task[] } {
  const shown = tasks.filter((task) => task.status !== "CANCELLED");
  return { rows: shown.filter((task) => !isClaimable(task)), claimable: shown.filter(isClaimable) };
}

export interface TaskRights {
  canCompleteTasks: boolean;
  canVerifyTasks: boolean;
  canVerifyOwnCreatedTasks: boolean;
  canDeleteTasks: boolean;
  sessionUserId: string | null;
  /** A completion, reopening or claim is in flight. */
  busy: boolean;
}

export type TaskAction = "reopen" | "complete" | "claim" | "none";

export interface TaskRowState {
  waiting: boolean;
  locked: boolean;
  disabled: boolean;
  mayVerify: boolean;
  mayDelete: boolean;
  /** A child's own task: confirmed without the dialog and after a person's sign-in. */
  ownPath: boolean;
  action: TaskAction;
  actionLabel: string;
}

export const LOCKED_TITLE = "Erledigen und Zurücknehmen ohne Recht „task.complete“ gesperrt";

function actionOf(task: Task, waiting: boolean): { action: TaskAction; actionLabel: string } {
  if (waiting) return { action: "reopen", actionLabel: "Aufgabe erledigt zurücksetzen" };
  if (task.status === "OPEN" && task.assigneeId !== null) return { action: "complete", actionLabel: "Aufgabe erledigt markieren" };
  if (task.status === "OPEN") return { action: "claim", actionLabel: "Aufgabe übernehmen" };
  return { action: "none", actionLabel: "Aufgabe abgeschlossen" };
}

export function taskRowState(task: Task, rights: TaskRights): TaskRowState {
  const waiting = task.status === "COMPLETED" && task.verificationRequired;
  const locked = !rights.canCompleteTasks && (waiting || (task.status === "OPEN" && task.assigneeId !== null));
  const disabled = (!waiting && task.status !== "OPEN") || locked || rights.busy;
  const ownCreated =
    rights.canVerifyOwnCreatedTasks &&
    task.templateId === null &&
    task.assigneeId !== null &&
    task.assigneeId === rights.sessionUserId;
  const mayVerify =
    (rights.canVerifyTasks || ownCreated) && task.status === "COMPLETED" && task.verificationRequired;
  return {
    waiting,
    locked,
    disabled,
    mayVerify,
    mayDelete: rights.canVerifyTasks && rights.canDeleteTasks,
    ownPath: ownCreated && !rights.canVerifyTasks,
    ...actionOf(task, waiting),
  };
}
