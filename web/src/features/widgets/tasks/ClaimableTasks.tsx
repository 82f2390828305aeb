// Tasks offered to several people: whoever grabs one first gets it.
import type { Profile, Task } from "../../../contract";
import { namesOf } from "../shared/peopleNames";

export interface ClaimableTasksProps {
  tasks: Task[];
  profiles: Profile[];
  claimPending: boolean;
  onClaim(task: Task): void;
}

export function ClaimableTasks({ tasks, profiles, claimPending, onClaim }: ClaimableTasksProps) {
  return (
    <section data-testid="claimable-tasks-section" className="mt-4 rounded-2xl border border-sky-200 bg-sky-50 p-3">
      <h4 className="font-bold text-sky-900">Zum Schnappen</h4>
      <p className="text-sm text-sky-800">Diese Aufgaben bekommt, wer sie als erster schnappt.</p>
      <ul className="mt-2 flex flex-col gap-2">
        {tasks.map((task) => (
          <li key={task.id} data-testid={`claimable-task-${task.id}`} className="flex items-center gap-3 rounded-xl bg-white p-3">
            <div className="min-w-0 flex-1">
              <div className="flex flex-wrap items-center gap-2">
                <span className="font-bold text-slate-900">{task.titleSnapshot}</span>
                <span className="rounded-full bg-sky-100 px-2 py-0.5 text-xs font-semibold text-sky-800">Wer zuerst klickt</span>
                {task.templateId !== null && (
                  <span
                    data-testid={`claimable-task-parent-label-${task.id}`}
                    className="rounded-full bg-indigo-100 px-2 py-0.5 text-xs font-semibold text-indigo-800"
                  >
                    Elternaufgabe
                  </span>
                )}
              </div>
              <p className="text-sm text-slate-600">{`Für ${namesOf(task.assigneeIds, profiles)}`}</p>
            </div>
            <button
              type="button"
              data-testid={`claimable-task-claim-${task.id}`}
              disabled={claimPending}
              onClick={() => onClaim(task)}
              className="widget-action min-h-11 rounded-xl bg-sky-700 px-4 text-sm font-semibold text-white disabled:opacity-50"
            >
              Schnappen
            </button>
          </li>
        ))}
      </ul>
    </section>
  );
}
