// What waits for a parent's confirmation: completed tasks (confirmed with
// stars in a dialog) and completed routines (confirmed at once).
import { Lock, Star } from "lucide-react";
import { useState, type ReactNode } from "react";
import type { Task } from "../../../contract";
import { cn } from "../../../ui/cn";
import { TaskVerificationDialog } from "../../../ui/TaskVerificationDialog";
import { useWidgetActions, type WidgetBodyProps } from "../../dashboard/widgetFramework";
import { dueLine } from "../shared/germanFormats";
import { namesOf } from "../shared/peopleNames";
import { TaskDeleteDialog } from "../shared/TaskDeleteDialog";
import { useProfilesQuery } from "../shared/useProfilesQuery";
import { WidgetNote } from "../shared/WidgetNote";
import { routineMark, taskMark, useAcceptedMarks } from "./acceptedMarks";

function Badge({ children, tone }: { children: ReactNode; tone: "slate" | "green" | "amber" | "sky" }) {
  return (
    <span
      className={cn(
        "rounded-full px-2 py-0.5 text-xs font-semibold",
        tone === "slate" && "bg-slate-200 text-slate-700",
        tone === "green" && "bg-emerald-200 text-emerald-900",
        tone === "amber" && "bg-amber-200 text-amber-900",
        tone === "sky" && "bg-sky-200 text-sky-900",
      )}
    >
      {children}
    </span>
  );
}

const actionButton =
  "widget-action min-h-11 rounded-xl px-4 text-sm font-semibold disabled:cursor-not-allowed disabled:opacity-50";

export function ParentVerificationsWidget({ widget }: WidgetBodyProps) {
  const actions = useWidgetActions();
  const profiles = useProfilesQuery();
  const marks = useAcceptedMarks();
  const [verifying, setVerifying] = useState<Task | null>(null);
  const [deleting, setDeleting] = useState<Task | null>(null);

  const data = widget.widgetType === "parent.verifications" ? widget.renderData : null;
  if (!data || !Array.isArray(data.tasks) || !Array.isArray(data.routines) || "progress" in data) {
    return <WidgetNote>Bestätigungen werden geladen.</WidgetNote>;
  }

  const signedIn = Boolean(actions?.sessionToken && actions.sessionUserId);
  const mayAccept = actions?.canVerifyTasks ?? false;
  const mayDelete = actions?.canDeleteTasks ?? false;

  return (
    <div className="flex flex-col gap-3">
      {!mayAccept && (
        <div
          data-testid="parent-verifications-auth-required"
          className="flex items-center gap-3 rounded-2xl border border-slate-200 bg-slate-50 p-3"
        >
          <Lock aria-hidden="true" className="size-6 shrink-0 text-slate-500" />
          <div className="min-w-0 flex-1">
            <p className="font-semibold">Eltern-Anmeldung erforderlich</p>
            <p className="text-sm text-slate-600">Aufgaben können erst nach Anmeldung bestätigt werden.</p>
          </div>
          <button
            type="button"
            data-testid="parent-verifications-login-button"
            disabled={!actions}
            onClick={() => void actions?.onRequestParentAuth()}
            className={cn(actionButton, "bg-slate-900 text-white")}
          >
            Login
          </button>
        </div>
      )}
      {data.tasks.length === 0 && data.routines.length === 0 ? (
        <p data-testid="verification-empty" className="text-sm text-slate-500">Keine offenen Bestätigungen.</p>
      ) : (
        <ul className="flex flex-col gap-2">
          {data.tasks.map((task) => {
            const accepted = marks.has(taskMark(task.id));
            const due = task.dueAt ? dueLine(task.dueAt) : null;
            const assigned = task.assigneeId !== null ? [task.assigneeId] : task.assigneeIds;
            return (
              <li
                key={task.id}
                data-testid={`parent-verification-task-${task.id}`}
                className={cn(
                  "rounded-2xl border p-3",
                  accepted ? "border-emerald-300 bg-emerald-50" : signedIn ? "border-amber-300 bg-amber-50" : "border-slate-200 bg-slate-50 text-slate-500",
                )}
              >
                <div className="flex flex-wrap items-center gap-2">
                  <Badge tone="slate">Aufgabe</Badge>
                  {accepted && <Badge tone="green">Akzeptiert</Badge>}
                  {task.stars > 0 && (
                    <span
                      data-testid={`parent-verification-stars-${task.id}`}
                      className="flex items-center gap-1 rounded-full bg-amber-100 px-2 py-0.5 text-xs font-semibold text-amber-800"
                    >
                      <Star aria-hidden="true" className="size-3 fill-amber-400 text-amber-500" />
                      {task.stars}
                    </span>
                  )}
                </div>
                <p className="mt-1 font-bold">{task.titleSnapshot}</p>
                {due && <p className="text-sm">{due}</p>}
                <p className="text-sm">{`Zugewiesen: ${namesOf(assigned, profiles)}`}</p>
                {(mayAccept || (mayDelete && task.templateId === null)) && (
                  <div className="mt-2 flex flex-wrap gap-2">
                    {mayAccept && (
                      <button
                        type="button"
                        data-testid={`verification-accept-task-${task.id}`}
                        disabled={accepted}
                        onClick={() => setVerifying(task)}
                        className={cn(actionButton, "bg-emerald-700 text-white")}
                      >
                        Akzeptieren
                      </button>
                    )}
                    {mayDelete && task.templateId === null && (
                      <button
                        type="button"
                        data-testid={`parent-verification-delete-task-${task.id}`}
                        disabled={actions?.deleteTaskPending ?? true}
                        onClick={() => setDeleting(task)}
                        className={cn(actionButton, "bg-white text-red-700")}
                      >
                        Löschen
                      </button>
                    )}
                  </div>
                )}
              </li>
            );
          })}
          {data.routines.map((routine) => {
            const accepted = marks.has(routineMark(routine.id));
            return (
              <li
                key={routine.id}
                data-testid={`parent-verification-routine-${routine.id}`}
                className={cn(
                  "rounded-2xl border p-3",
                  accepted ? "border-emerald-300 bg-emerald-50" : signedIn ? "border-sky-300 bg-sky-50" : "border-slate-200 bg-slate-50 text-slate-500",
                )}
              >
                <div className="flex flex-wrap items-center gap-2">
                  <Badge tone="sky">Routine</Badge>
                  {accepted && <Badge tone="green">Akzeptiert</Badge>}
                </div>
                <p className="mt-1 font-bold">{routine.titleSnapshot}</p>
                <p className="text-sm">{`Zugewiesen: ${namesOf([routine.assigneeId], profiles)}`}</p>
                {mayAccept && actions && (
                  <div className="mt-2">
                    <button
                      type="button"
                      data-testid={`verification-accept-routine-${routine.id}`}
                      disabled={accepted}
                      onClick={() => marks.accept(routineMark(routine.id), () => actions.onVerifyParentRoutine(routine.id))}
                      className={cn(actionButton, "bg-emerald-700 text-white")}
                    >
                      Akzeptieren
                    </button>
                  </div>
                )}
              </li>
            );
          })}
        </ul>
      )}
      {verifying && actions && (
        <TaskVerificationDialog
          isOpen
          task={verifying}
          isPending={actions.taskVerifyPending}
          onCancel={() => setVerifying(null)}
          onConfirm={(taskId, stars) => {
            setVerifying(null);
            marks.accept(taskMark(taskId), () => actions.onVerifyParentTask(taskId, stars));
          }}
        />
      )}
      <TaskDeleteDialog
        task={deleting}
        pending={actions?.deleteTaskPending ?? false}
        onCancel={() => setDeleting(null)}
        onConfirm={(task) => {
          void actions?.onDeleteTask(task.id).then((done) => done && setDeleting(null));
        }}
      />
    </div>
  );
}
