import { useState } from "react";
import { Link, useLocation, useNavigate, useParams } from "react-router";
import { useUsers } from "../../auth/authQueries";
import type { Task } from "../../contract";
import { useSessionStore } from "../../session/sessionStore";
import { ParentPage } from "../parent/ParentPage";
import { ParentPageHeader } from "../parent/ParentPageHeader";
import { FormError } from "../../ui/FormError";
import { useFailure } from "../../ui/useFailure";
import { AssigneeToggles, toggleId } from "../../ui/AssigneeToggles";
import { Button } from "../../ui/Button";
import { Card } from "../../ui/Card";
import { LoadedRecord } from "../../ui/LoadedRecord";
import { cn } from "../../ui/cn";
import { DateTimeField } from "../../ui/DateTimeFields";
import { StarInput } from "../../ui/StarInput";
import {
  copiedTaskForm,
  copyTaskOf,
  END_OF_DAY,
  endOfToday,
  newTaskForm,
  taskBody,
  taskFormError,
  taskFormOf,
  taskTimeNotes,
  withVerification,
  type TaskForm,
} from "./taskForm";
import { useSaveTask, useTask } from "./taskQueries";

const fieldClass = "min-h-12 w-full rounded-xl border border-slate-300 bg-white px-3 text-base";
const labelClass = "flex flex-col gap-1 font-semibold text-slate-700";

export function TaskEditorPage() {
  const { taskId } = useParams();
  const existing = useTask(taskId);
  return (
    <ParentPage wide={false} className="max-w-3xl">
      <ParentPageHeader backTo="/parents/tasks" eyebrow="Einmalaufgaben" title={taskId ? "Aufgabe bearbeiten" : "Neue Aufgabe"} />
      {taskId ? (
        <LoadedRecord read={existing} loading="Aufgabe wird geladen…" failed="Aufgabe konnte nicht geladen werden.">
          {(task) => <TaskEditorForm key={task.id} task={task} />}
        </LoadedRecord>
      ) : (
        <TaskEditorForm task={null} />
      )}
    </ParentPage>
  );
}

/** The form of a stored task, filled from it once (a refetch never overwrites typing), or of a new one. */
function TaskEditorForm({ task }: { task: Task | null }) {
  const location = useLocation();
  const navigate = useNavigate();
  const token = useSessionStore((state) => state.sessionToken);
  const users = useUsers(token).data ?? [];
  const save = useSaveTask(task?.id);
  const stored = task ?? undefined;

  const [draft, setDraft] = useState<TaskForm>(() => {
    if (task) return taskFormOf(task);
    const copy = copyTaskOf(location.state);
    return copy ? copiedTaskForm(copy) : newTaskForm();
  });
  const formError = useFailure(draft, { fallback: "Aufgabe ungültig" });

  const timeNotes = taskTimeNotes(draft, stored);

  const update = (patch: Partial<TaskForm>) => setDraft((current) => ({ ...current, ...patch }));

  const onSave = () => {
    if (save.isPending) return;
    const problem = taskFormError(draft, stored);
    if (problem) {
      formError.fail(problem);
      return;
    }
    save.mutate(taskBody(draft, stored), {
      onSuccess: () => {
        formError.clear();
        navigate("/parents/tasks");
      },
      onError: formError.fail,
    });
  };

  return (
    <Card className="flex flex-col gap-5">
      <label className={labelClass}>
        Titel
        <input
          data-testid="task-title-input"
          aria-label="Aufgabe Titel"
          value={draft.title}
          onChange={(event) => update({ title: event.target.value })}
          className={fieldClass}
        />
      </label>
      <div className="flex flex-col gap-4">
        <div className={labelClass}>
          <label htmlFor="task-due-at">Erledigen bis</label>
          <div className="flex max-w-lg items-start gap-2">
            <DateTimeField
              id="task-due-at"
              data-testid="task-due-at-input"
              value={draft.dueAt}
              onChange={(dueAt) => update({ dueAt })}
              completeTime={END_OF_DAY}
              note={timeNotes.dueAt}
              wrapperClassName="flex-1"
              className={cn(fieldClass, "w-full")}
            />
            <Button
              variant="secondary"
              data-testid="task-due-today-button"
              onClick={() => update({ dueAt: endOfToday() })}
              className="min-h-12 shrink-0"
            >
              Bis heute
            </Button>
          </div>
        </div>
        <label className={labelClass}>
          Sichtbar ab (optional)
          <DateTimeField
            data-testid="task-starts-at-input"
            value={draft.startsAt}
            onChange={(startsAt) => update({ startsAt })}
            note={timeNotes.startsAt}
            wrapperClassName="max-w-lg"
            className={fieldClass}
          />
        </label>
      </div>
      <label className={labelClass}>
        Beschreibung
        <textarea
          rows={3}
          value={draft.description}
          onChange={(event) => update({ description: event.target.value })}
          className={cn(fieldClass, "py-2")}
        />
      </label>
      <fieldset className="flex flex-col gap-2">
        <legend className="mb-2 font-semibold text-slate-700">Personen</legend>
        <AssigneeToggles
          users={users}
          selected={draft.assigneeIds}
          onToggle={(id) => setDraft((current) => ({ ...current, assigneeIds: toggleId(current.assigneeIds, id) }))}
        />
      </fieldset>
      <label className="flex min-h-12 items-center gap-3 font-semibold text-slate-700">
        <input
          type="checkbox"
          className="size-6"
          checked={draft.verificationRequired}
          onChange={(event) => setDraft((current) => withVerification(current, event.target.checked))}
        />
        Bestätigung nötig
      </label>
      <section className={cn("flex flex-col gap-2", !draft.verificationRequired && "opacity-50")} aria-label="Sterne">
        <div className="flex items-center justify-between">
          <h2 className="font-semibold text-slate-700">Sterne</h2>
          <span data-testid="task-stars-count" className="font-semibold text-slate-700">
            {draft.stars} / 3
          </span>
        </div>
        <p className="text-sm text-slate-500">
          Maximal drei Sterne. Jeder Klick erhöht um einen Stern, nach drei beginnt es wieder bei null.
        </p>
        <StarInput value={draft.stars} onChange={(stars) => update({ stars })} disabled={!draft.verificationRequired} />
      </section>
      <FormError message={formError.text} testId="task-form-error" />
      <div className="flex justify-end gap-3">
        <Link to="/parents/tasks" className="inline-flex min-h-14 items-center rounded-xl bg-slate-200 px-5 font-semibold text-slate-900 hover:bg-slate-300">
          Abbrechen
        </Link>
        <Button data-testid="task-save-button" disabled={users.length === 0 || save.isPending} onClick={onSave}>
          Speichern
        </Button>
      </div>
    </Card>
  );
}
