// One routine with its steps, each ticked off with a round button.
import { Circle, CircleCheck, LoaderCircle } from "lucide-react";
import type { RoutineInstance } from "../../../contract";
import { cn } from "../../../ui/cn";
import { stepCount } from "./routineList";

export interface RoutineCardProps {
  routine: RoutineInstance;
  recentlyCompleted: boolean;
  pendingStepKey: string | null;
  /** False outside a grid: the steps are shown without buttons that act. */
  canAct: boolean;
  onToggleStep(routine: RoutineInstance, stepId: string, completed: boolean): void;
}

export function RoutineCard({ routine, recentlyCompleted, pendingStepKey, canAct, onToggleStep }: RoutineCardProps) {
  const overdue = routine.visibilityState === "overdue";
  const { done, total } = stepCount(routine);
  return (
    <li
      data-testid={`routine-card-${routine.id}`}
      data-state={routine.status}
      className={cn(
        "rounded-2xl border p-3",
        recentlyCompleted
          ? "border-emerald-300 bg-emerald-50 ring-2 ring-emerald-400"
          : overdue
            ? "border-amber-300 bg-amber-50"
            : "border-slate-200 bg-slate-50",
      )}
    >
      <div className="flex items-center gap-2">
        <h4 className="min-w-0 flex-1 font-bold text-slate-900">{routine.titleSnapshot}</h4>
        <span
          data-testid={`routine-progress-${routine.id}`}
          data-count={`${done}/${total}`}
          className="rounded-full bg-white px-3 py-1 text-sm font-semibold text-slate-700"
        >
          {`${done} / ${total}`}
        </span>
      </div>
      {recentlyCompleted ? (
        <p className="text-sm font-semibold text-emerald-700">Abgeschlossen</p>
      ) : (
        overdue && <p className="text-sm font-semibold text-amber-700">Überfällig</p>
      )}
      <ul className="mt-2 flex flex-col gap-1">
        {routine.steps.map((step) => {
          const pending = pendingStepKey === `${routine.id}:${step.id}`;
          const label = pending
            ? "Routine-Schritt wird übernommen"
            : step.completed
              ? "Routine-Schritt zurücksetzen"
              : "Routine-Schritt erledigen";
          return (
            <li
              key={step.id}
              data-testid={`routine-step-row-${routine.id}-${step.id}`}
              data-state={step.completed ? "completed" : "open"}
              className="flex items-center gap-2"
            >
              <button
                type="button"
                data-testid={`routine-step-${routine.id}-${step.id}`}
                aria-label={label}
                aria-busy={pending || undefined}
                disabled={pending || !canAct}
                onClick={() => onToggleStep(routine, step.id, step.completed)}
                className="widget-action flex size-11 shrink-0 items-center justify-center rounded-full hover:bg-white disabled:cursor-not-allowed"
              >
                {pending ? (
                  <LoaderCircle
                    data-testid={`routine-step-pending-${routine.id}-${step.id}`}
                    aria-hidden="true"
                    className="size-6 animate-spin text-slate-500"
                  />
                ) : step.completed ? (
                  <CircleCheck aria-hidden="true" className="size-6 text-emerald-600" />
                ) : (
                  <Circle aria-hidden="true" className="size-6 text-slate-400" />
                )}
              </button>
              <span className={cn("flex-1", step.completed && "text-emerald-700 line-through")}>{step.titleSnapshot}</span>
              {!step.required && (
                <span
                  data-testid={`routine-step-optional-${routine.id}-${step.id}`}
                  className="rounded-full bg-slate-200 px-2 py-0.5 text-xs font-semibold text-slate-600"
                >
                  Freiwillig
                </span>
              )}
            </li>
          );
        })}
      </ul>
      {routine.status === "COMPLETED" && routine.verificationRequired && (
        <p data-testid={`routine-status-${routine.id}`} data-state="waiting-verification" className="mt-2 text-sm font-medium text-amber-700">
          Wartet auf Bestätigung
        </p>
      )}
      {routine.status === "VERIFIED" && (
        <p data-testid={`routine-status-${routine.id}`} data-state="verified" className="mt-2 text-sm font-medium text-emerald-700">
          Bestätigt
        </p>
      )}
      {routine.status === "COMPLETED" && !routine.verificationRequired && (
        <p className="mt-2 text-sm font-medium text-emerald-700">Erledigt</p>
      )}
    </li>
  );
}
