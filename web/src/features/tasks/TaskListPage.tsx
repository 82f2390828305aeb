import { Plus } from "lucide-react";
import { useState } from "react";
import { Link } from "react-router";
import { useUsers } from "../../auth/authQueries";
import type { Task, User } from "../../contract";
import { useNow } from "../../lib/useNow";
import { useSessionStore } from "../../session/sessionStore";
import { ParentPage } from "../parent/ParentPage";
import { ParentPageHeader } from "../parent/ParentPageHeader";
import { Card } from "../../ui/Card";
import { LoadError } from "../../ui/LoadError";
import { TaskRow } from "./TaskRow";
import { taskSections } from "./taskList";
import { useAdminTasks, useDeleteTask } from "./taskQueries";

const fieldClass = "min-h-12 w-full rounded-xl border border-slate-300 bg-white px-3 text-base";

interface TaskSectionProps {
  title: string;
  tasks: Task[];
  /** Null after a failed load: a failure is never told as "none". */
  empty: string | null;
  users: readonly User[];
  now: number;
  onDelete(id: string): void;
}

function TaskSection(props: TaskSectionProps) {
  return (
    <section className="flex flex-col gap-3" aria-label={props.title}>
      <h2 className="text-xl font-bold text-slate-900">{props.title}</h2>
      {props.tasks.length === 0 ? (
        props.empty && <p className="text-slate-500">{props.empty}</p>
      ) : (
        <ul className="flex flex-col gap-3">
          {props.tasks.map((task) => (
            <TaskRow key={task.id} task={task} users={props.users} now={props.now} onDelete={props.onDelete} />
          ))}
        </ul>
      )}
    </section>
  );
}

export function TaskListPage() {
  const token = useSessionStore((state) => state.sessionToken);
  const users = useUsers(token).data ?? [];
  const tasksQuery = useAdminTasks();
  const tasks = tasksQuery.data ?? [];
  const remove = useDeleteTask();
  const [personId, setPersonId] = useState("");
  const [search, setSearch] = useState("");
  const now = useNow();
  const { active, history } = taskSections(tasks, personId || null, search, now);
  const searching = search.trim() !== "";
  // A failed deletion is not reported: the list simply keeps the task.
  const onDelete = (taskId: string) => remove.mutate(taskId);

  return (
    <ParentPage>
      <ParentPageHeader
        backTo="/parents"
        eyebrow="Einmalaufgaben"
        title="Aufgaben"
        action={
          <Link
            to="/parents/tasks/new"
            data-testid="tasks-new-button"
            className="inline-flex min-h-14 items-center gap-2 rounded-xl bg-slate-900 px-5 font-semibold text-white hover:bg-slate-800"
          >
            <Plus aria-hidden="true" className="size-5" />
            Neue Aufgabe
          </Link>
        }
      />
      <Card className="grid gap-4 sm:grid-cols-2">
        <label className="flex flex-col gap-1 font-semibold text-slate-700">
          Nach Person filtern
          <select value={personId} onChange={(event) => setPersonId(event.target.value)} className={fieldClass}>
            <option value="">Alle Personen</option>
            {users.map((user) => (
              <option key={user.id} value={user.id}>
                {user.displayName}
              </option>
            ))}
          </select>
        </label>
        <label className="flex flex-col gap-1 font-semibold text-slate-700">
          Aufgaben suchen
          <input
            type="search"
            data-testid="task-search-input"
            value={search}
            placeholder="Titel oder Beschreibung"
            onChange={(event) => setSearch(event.target.value)}
            className={fieldClass}
          />
        </label>
      </Card>
      {tasksQuery.isError && <LoadError lead="Aufgaben konnten nicht geladen werden." error={tasksQuery.error} testId="tasks-load-error" />}
      <TaskSection
        title="Aktive Aufgaben"
        tasks={active}
        empty={tasksQuery.isError ? null : searching ? "Keine passenden Aufgaben." : "Keine aktiven Aufgaben."}
        users={users}
        now={now}
        onDelete={onDelete}
      />
      <TaskSection
        title="Aufgaben in der Vergangenheit"
        tasks={history}
        empty={tasksQuery.isError ? null : searching ? "Keine passenden Aufgaben." : "Keine vergangenen Aufgaben."}
        users={users}
        now={now}
        onDelete={onDelete}
      />
    </ParentPage>
  );
}
