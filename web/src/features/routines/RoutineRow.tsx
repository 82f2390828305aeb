import { Copy, Pencil, Trash2 } from "lucide-react";
import type { ReactNode } from "react";
import { Link } from "react-router";
import type { RoutineTemplate, User } from "../../contract";
import { cn } from "../../ui/cn";
import { recurrenceLabel, timeLabel } from "./routineForm";

function Chip({ children, className }: { children: ReactNode; className?: string }) {
  return <span className={cn("rounded-full bg-slate-100 px-3 py-1 text-sm text-slate-700", className)}>{children}</span>;
}

const iconButton = "inline-flex size-12 items-center justify-center rounded-xl text-slate-600 hover:bg-slate-100";

export function RoutineRow({ template, users, onDelete }: { template: RoutineTemplate; users: readonly User[]; onDelete(id: string): void }) {
  const nameOf = (id: string) => users.find((user) => user.id === id)?.displayName ?? "Unbekannt";
  return (
    <li data-testid={`routine-template-row-${template.id}`} className="flex flex-col gap-3 rounded-2xl border border-slate-200 bg-white p-4">
      <div className="flex flex-wrap items-start justify-between gap-3">
        <div className="flex flex-wrap items-center gap-2">
          <span className="text-lg font-semibold text-slate-900">{template.title}</span>
          {template.assigneeIds.map((id) => (
            <Chip key={id}>{nameOf(id)}</Chip>
          ))}
          <Chip className={template.active ? "bg-emerald-100 text-emerald-800" : "bg-slate-200 text-slate-600"}>
            {template.active ? "Aktiv" : "Inaktiv"}
          </Chip>
        </div>
        <div className="flex items-center gap-1">
          <Link to={`/parents/routines/${encodeURIComponent(template.id)}/edit`} aria-label="Routine bearbeiten" className={iconButton}>
            <Pencil aria-hidden="true" className="size-5" />
          </Link>
          <Link to="/parents/routines/new" state={{ routine: template }} aria-label="Routine duplizieren" className={iconButton}>
            <Copy aria-hidden="true" className="size-5" />
          </Link>
          <button type="button" aria-label="Routine löschen" onClick={() => onDelete(template.id)} className={cn(iconButton, "hover:text-red-700")}>
            <Trash2 aria-hidden="true" className="size-5" />
          </button>
        </div>
      </div>
      <div className="flex flex-wrap gap-2">
        <Chip className="bg-sky-100 text-sky-800">{recurrenceLabel(template.recurrenceRule)}</Chip>
        <Chip className="bg-amber-100 text-amber-800">{timeLabel(template.visibleFromTime, template.visibleUntilTime)}</Chip>
        {template.verificationRequired && <Chip className="bg-violet-100 text-violet-800">Bestätigung</Chip>}
      </div>
      <p className="text-slate-600">{template.steps.map((step) => step.title).join(", ")}</p>
    </li>
  );
}
