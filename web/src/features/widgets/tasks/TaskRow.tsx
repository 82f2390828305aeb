// One of the day's tasks: the round button that completes, reopens or takes
// it, its texts, and the confirm and delete buttons for those allowed.
import { Circle, CircleCheck, Star, UserCheck } from "lucide-react";
import type { Task } from "../../../contract";
import { cn } from "../../../ui/cn";
import { dueLine } from "../shared/germanFormats";
import { LOCKED_TITLE, type TaskRowState } from "./taskRows";

export interface TaskRowProps {
  task: Task;
  state: TaskRowState;
  /** Both confirm buttons of a parent use the inline id while the task waits. */
  verifyTestId: string;
  verifyPending: boolean;
  deletePending: boolean;
  onAction(task: Task): void;
  onVerify(task: Task): void;
  onDelete(task: Task): void;
}

function ActionIcon({ task }: { task: Task }) {
  if (task.status === "OPEN" && task.assigneeId !== null) return <Circle aria-hidden="true" className="size-7 text-slate-400" />;
  if (task.status === "OPEN") return <UserCheck aria-hidden="true" className="size-7 text-sky-600" />;
  return <CircleCheck aria-hidden="true" className="size-7 text-emerald-600" />;
}

export function TaskRow({ task, state, verifyTestId, verifyPending, deletePending, onAction, onVerify, onDelete }: TaskRowProps) {
  const due = task.dueAt ? dueLine(task.dueAt) : null;
  return (
    <li
      data-testid={`task-row-${task.id}`}
      data-state={task.status}
      className="flex items-start gap-3 rounded-2xl border border-slate-200 bg-white p-3"
    >
      <button
        type="button"
        data-testid={`task-action-${task.id}`}
        data-state={task.status}
        aria-label={state.actionLabel}
        title={state.locked ? LOCKED_TITLE : undefined}
        disabled={state.disabled}
        onClick={() => onAction(task)}
        className="widget-action flex size-11 shrink-0 items-center justify-center rounded-full hover:bg-slate-100 disabled:cursor-not-allowed disabled:opacity-60"
      >
        <ActionIcon task={task} />
      </button>
      <div className="min-w-0 flex-1">
        <div className="flex flex-wrap items-center gap-2">
          <span className="font-bold text-slate-900">{task.titleSnapshot}</span>
          {task.templateId !== null && (
            <span data-testid={`task-parent-label-${task.id}`} className="rounded-full bg-indigo-100 px-2 py-0.5 text-xs font-semibold text-indigo-800">
              Elternaufgabe
            </span>
          )}
        </div>
        {due && <p className="text-sm text-slate-500">{due}</p>}
        {state.waiting && (
          <p data-testid={`task-status-${task.id}`} data-state="waiting-verification" className="text-sm font-medium text-amber-700">
            Wartet auf Bestätigung
          </p>
        )}
        {task.status === "VERIFIED" && (
          <p data-testid={`task-status-${task.id}`} data-state="verified" className="text-sm font-medium text-emerald-700">
            Bestätigt
          </p>
        )}
        {task.status === "OPEN" && task.assigneeId !== null && <p className="text-sm text-slate-500">Erledigt markieren</p>}
        {(state.mayVerify || state.mayDelete) && (
          <div className="mt-2 flex flex-wrap gap-2">
            {state.mayVerify && (
              <button
                type="button"
                data-testid={verifyTestId}
                disabled={verifyPending}
                onClick={() => onVerify(task)}
                className="widget-action min-h-11 rounded-xl bg-emerald-700 px-4 text-sm font-semibold text-white disabled:opacity-50"
              >
                Bestätigen
              </button>
            )}
            {state.mayDelete && (
              <button
                type="button"
                data-testid={`task-delete-${task.id}`}
                disabled={deletePending}
                onClick={() => onDelete(task)}
                className="widget-action min-h-11 rounded-xl bg-slate-100 px-4 text-sm font-semibold text-red-700 disabled:opacity-50"
              >
                Löschen
              </button>
            )}
          </div>
        )}
      </div>
      {task.verificationRequired && task.stars > 0 && (
        <span
          data-testid={`task-stars-${task.id}`}
          className={cn("flex shrink-0 items-center gap-1 rounded-full bg-amber-100 px-2 py-1 text-sm font-semibold text-amber-800")}
        >
          <Star aria-hidden="true" className="size-4 fill-amber-400 text-amber-500" />
          {task.stars}
        </span>
      )}
    </li>
  );
}
