import { Copy, Pencil, Trash2 } from "lucide-react";
import { Link } from "react-router";
import type { Task, User } from "../../contract";
import { cn } from "../../ui/cn";
import { formatTaskTime, statusLabel } from "./taskList";

function Chip({ children, className }: { children: React.ReactNode; className?: string }) {
  return <span className={cn("rounded-full bg-slate-100 px-3 py-1 text-sm text-slate-700", className)}>{children}</span>;
}

const STATUS_TONES: Record<string, string> = {
  OPEN: "bg-sky-100 text-sky-800",
  COMPLETED: "bg-amber-100 text-amber-800",
  VERIFIED: "bg-emerald-100 text-emerald-800",
};

const iconButton = "inline-flex size-12 items-center justify-center rounded-xl text-slate-600 hover:bg-slate-100";

export interface TaskRowProps {
  task: Task;
  users: readonly User[];
  now: number;
  onDelete(taskId: string): void;
}

export function TaskRow({ task, users, now, onDelete }: TaskRowProps) {
  const nameOf = (id: string) => users.find((user) => user.id === id)?.displayName ?? "Unbekannt";
  const startsLater = task.startsAt !== null && Date.parse(task.startsAt) > now;
  return (
    <li data-testid={`task-row-${task.id}`} className="flex flex-wrap items-start justify-between gap-3 rounded-2xl border border-slate-200 bg-white p-4">
      <div className="flex min-w-0 flex-1 flex-col gap-2">
        <div className="flex flex-wrap items-center gap-2">
          <span className="text-lg font-semibold text-slate-900">{task.titleSnapshot}</span>
          <Chip className={STATUS_TONES[task.status] ?? "bg-slate-200 text-slate-700"}>{statusLabel(task.status)}</Chip>
          {task.assigneeId && <Chip className="bg-emerald-100 text-emerald-800">Übernommen: {nameOf(task.assigneeId)}</Chip>}
        </div>
        <div className="flex flex-wrap gap-2">
          {task.dueAt && <Chip>Bis {formatTaskTime(task.dueAt)}</Chip>}
          {startsLater && task.startsAt && <Chip>Sichtbar ab {formatTaskTime(task.startsAt)}</Chip>}
          {task.assigneeIds.map((id) => (
            <Chip key={id}>{nameOf(id)}</Chip>
          ))}
          {task.verificationRequired && <Chip className="bg-violet-100 text-violet-800">Bestätigung</Chip>}
        </div>
      </div>
      <div className="flex items-center gap-1">
        <Link
          to="/parents/tasks/new"
          state={{ copyTask: task }}
          aria-label="Aufgabe nochmal zuweisen"
          className="inline-flex min-h-12 items-center gap-2 rounded-xl px-3 font-semibold text-slate-700 hover:bg-slate-100"
        >
          <Copy aria-hidden="true" className="size-5" />
          Noch mal
        </Link>
        <Link to={`/parents/tasks/${encodeURIComponent(task.id)}/edit`} aria-label="Aufgabe bearbeiten" className={iconButton}>
          <Pencil aria-hidden="true" className="size-5" />
        </Link>
        <button type="button" aria-label="Aufgabe löschen" onClick={() => onDelete(task.id)} className={cn(iconButton, "hover:text-red-700")}>
          <Trash2 aria-hidden="true" className="size-5" />
        </button>
      </div>
    </li>
  );
}
