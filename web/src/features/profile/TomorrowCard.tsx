import type { PersonalDashboard } from "../../contract";
import { Card } from "../../ui/Card";
import { tomorrowItems } from "./profileRules";

/** "Morgen": tomorrow's timed tasks and scheduled routines. */
export function TomorrowCard({ tomorrow }: { tomorrow: PersonalDashboard["tomorrow"] }) {
  const { tasks, routines } = tomorrowItems(tomorrow);
  return (
    <Card data-testid="profile-tomorrow-card" className="text-slate-900">
      <h2 className="mb-3 text-2xl font-bold">Morgen</h2>
      {tasks.length === 0 && routines.length === 0 ? (
        <p className="text-slate-500">Für morgen ist noch nichts offen.</p>
      ) : (
        <div className="grid gap-4 sm:grid-cols-2">
          {(
            [
              ["Aufgaben", tasks],
              ["Routinen", routines],
            ] as const
          ).map(([title, items]) => (
            <section key={title}>
              <h3 className="mb-2 font-semibold text-slate-700">{title}</h3>
              <ul className="flex flex-col gap-1">
                {items.map((item) => (
                  <li key={item.id}>{item.titleSnapshot}</li>
                ))}
              </ul>
            </section>
          ))}
        </div>
      )}
    </Card>
  );
}
