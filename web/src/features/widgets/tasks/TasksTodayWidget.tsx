// The day's tasks of a dashboard: complete, reopen and grab tasks, make an
// own task, and confirm or delete tasks for those allowed. Dialogs are drawn
// over the whole page.
import { Plus } from "lucide-react";
import { useState } from "react";
import type { Task } from "../../../contract";
import { TaskVerificationDialog } from "../../../ui/TaskVerificationDialog";
import { useWidgetActions, type WidgetBodyProps } from "../../dashboard/widgetFramework";
import { TaskDeleteDialog } from "../shared/TaskDeleteDialog";
import { useProfilesQuery } from "../shared/useProfilesQuery";
import { WidgetNote } from "../shared/WidgetNote";
import { ClaimableTasks } from "./ClaimableTasks";
import { CreateSelfTaskDialog } from "./CreateSelfTaskDialog";
import { TaskRow } from "./TaskRow";
import { splitTasks, taskRowState } from "./taskRows";

export function TasksTodayWidget({ widget }: WidgetBodyProps) {
  const actions = useWidgetActions();
  const profiles = useProfilesQuery();
  const [creating, setCreating] = useState(false);
  const [verifying, setVerifying] = useState<Task | null>(null);
  const [deleting, setDeleting] = useState<Task | null>(null);

  const data = widget.widgetType === "tasks.today" ? widget.renderData : null;
  if (!data || !Array.isArray(data.tasks) || !data.progress) return <WidgetNote>Aufgaben werden geladen.</WidgetNote>;

  const { rows, claimable } = splitTasks(data.tasks);
  const hasToken = Boolean(actions?.sessionToken);
  const busy = !actions || actions.taskCompletePending || actions.taskReopenPending || actions.taskClaimPending;
  const rights = {
    canCompleteTasks: actions?.canCompleteTasks ?? false,
    canVerifyTasks: actions?.canVerifyTasks ?? false,
    canVerifyOwnCreatedTasks: actions?.canVerifyOwnCreatedTasks ?? false,
    canDeleteTasks: actions?.canDeleteTasks ?? false,
    sessionUserId: actions?.sessionUserId ?? null,
    busy,
  };

  const signedIn = async (ask: () => Promise<boolean>) => hasToken || (await ask());

  const openCreate = async () => {
    if (!actions) return;
    if (await signedIn(actions.onRequireActionAuth)) setCreating(true);
  };

  const act = (task: Task) => {
    if (!actions) return;
    const state = taskRowState(task, rights);
    if (state.disabled || state.locked) return;
    if (state.action === "reopen") void actions.onReopenTaskCompletion(task.id);
    else if (state.action === "complete") void actions.onCompleteTask(task.id);
    else if (state.action === "claim") void actions.onClaimTask(task.id);
  };

  const verify = async (task: Task) => {
    if (!actions) return;
    const { ownPath } = taskRowState(task, rights);
    if (!(await signedIn(ownPath ? actions.onRequireActionAuth : actions.onRequestParentAuth))) return;
    if (ownPath) void actions.onVerifyOwnCreatedTask(task.id);
    else setVerifying(task);
  };

  const askDelete = async (task: Task) => {
    if (!actions) return;
    if (await signedIn(actions.onRequestParentAuth)) setDeleting(task);
  };

  return (
    <div>
      <div className="mb-3 flex flex-wrap items-center gap-2">
        <h3 className="text-lg font-bold">Heute</h3>
        <span data-testid="tasks-progress" className="rounded-full bg-slate-100 px-3 py-1 text-sm font-semibold text-slate-700">
          {`${data.progress.completed} / ${data.progress.total} erledigt`}
        </span>
        {actions?.canCreateSelfTasks && (
          <button
            type="button"
            data-testid="task-create-self-button"
            onClick={() => void openCreate()}
            className="widget-action ml-auto flex min-h-11 items-center gap-1 rounded-xl bg-slate-900 px-3 text-sm font-semibold text-white"
          >
            <Plus aria-hidden="true" className="size-4" />
            Eigene Aufgabe
          </button>
        )}
      </div>
      {actions?.taskClaimRefusal && (
        <p role="alert" data-testid="task-claim-refusal" className="mb-3 rounded-xl bg-amber-50 px-3 py-2 text-sm font-semibold text-amber-800">
          {actions.taskClaimRefusal}
        </p>
      )}
      {rows.length > 0 && (
        <ul className="flex flex-col gap-2">
          {rows.map((task) => {
            const state = taskRowState(task, rights);
            return (
              <TaskRow
                key={task.id}
                task={task}
                state={state}
                verifyTestId={rights.canVerifyTasks && state.waiting ? `task-verify-inline-${task.id}` : `task-verify-${task.id}`}
                verifyPending={actions?.taskVerifyPending ?? false}
                deletePending={actions?.deleteTaskPending ?? false}
                onAction={act}
                onVerify={(t) => void verify(t)}
                onDelete={(t) => void askDelete(t)}
              />
            );
          })}
        </ul>
      )}
      {claimable.length > 0 && (
        <ClaimableTasks
          tasks={claimable}
          profiles={profiles}
          claimPending={!actions || actions.taskClaimPending}
          onClaim={(task) => void actions?.onClaimTask(task.id)}
        />
      )}
      {rows.length === 0 && claimable.length === 0 && <WidgetNote>Heute ist alles erledigt.</WidgetNote>}

      {creating && actions && (
        <CreateSelfTaskDialog
          pending={actions.createSelfTaskPending}
          onClose={() => setCreating(false)}
          onCreate={(title) => {
            setCreating(false);
            void actions.onCreateSelfTask(title);
          }}
        />
      )}
      {verifying && actions && (
        <TaskVerificationDialog
          isOpen
          task={verifying}
          isPending={actions.taskVerifyPending}
          onCancel={() => setVerifying(null)}
          onConfirm={(taskId, stars) => {
            // The dialog stays after a refusal, so the stars can be sent again once signed in.
            void actions.onVerifyParentTask(taskId, stars).then((done) => done && setVerifying(null));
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
