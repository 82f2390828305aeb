import { CircleCheck } from "lucide-react";
import type { FamilyDashboard } from "../../contract";
import { Card } from "../../ui/Card";

/** The "Heute" summary under the family dashboard. */
export function TodayCard({ dashboard, profileCount }: { dashboard: FamilyDashboard; profileCount: number }) {
  const tasks = dashboard.familyTasks;
  return (
    <Card data-testid="home-today-card" aria-labelledby="home-today-title">
      <h2 id="home-today-title" className="mb-4 text-2xl font-bold">
        Heute
      </h2>
      <div className="mb-5 grid grid-cols-2 gap-3">
        <div className="rounded-2xl bg-slate-50 p-4">
          <p className="text-sm text-slate-500">Profile</p>
          <p data-testid="home-today-profiles" className="text-3xl font-bold">
            {dashboard.summary.activeProfiles ?? profileCount}
          </p>
        </div>
        <div className="rounded-2xl bg-slate-50 p-4">
          <p className="text-sm text-slate-500">Familienaufgaben</p>
          <p data-testid="home-today-family-tasks" className="text-3xl font-bold">
            {dashboard.summary.openFamilyTasks ?? tasks.length}
          </p>
        </div>
      </div>
      <h3 className="mb-2 font-semibold text-slate-700">Offene Familienaufgaben</h3>
      {tasks.length === 0 ? (
        <p className="text-slate-500">Heute sind keine offenen Familienaufgaben sichtbar.</p>
      ) : (
        <ul className="flex flex-col gap-2">
          {tasks.map((task) => (
            <li key={task.id} className="flex items-center gap-2">
              <CircleCheck aria-hidden="true" className="size-5 shrink-0 text-slate-400" />
              {task.titleSnapshot}
            </li>
          ))}
        </ul>
      )}
    </Card>
  );
}
