// Today's routines of a dashboard, each step ticked off on the screen; a
// routine completed here stays in view, marked "Abgeschlossen", for the
// grid's short wait before the refresh.
import type { RoutineInstance } from "../../../contract";
import { useWidgetActions, type WidgetBodyProps } from "../../dashboard/widgetFramework";
import { WidgetNote } from "../shared/WidgetNote";
import { RoutineCard } from "./RoutineCard";
import { shownProgress, shownRoutines } from "./routineList";

const NONE: ReadonlyMap<string, RoutineInstance> = new Map();

export function RoutinesTodayWidget({ widget }: WidgetBodyProps) {
  const actions = useWidgetActions();
  const data = widget.widgetType === "routines.today" ? widget.renderData : null;
  if (!data || !Array.isArray(data.routines) || !data.progress) return <WidgetNote>Routinen werden geladen.</WidgetNote>;

  const recent = actions?.recentlyCompletedRoutines ?? NONE;
  const list = shownRoutines(data.routines, recent);
  const progress = shownProgress(data.progress, data.routines, recent);
  const toggle = (routine: RoutineInstance, stepId: string, completed: boolean) => {
    if (!actions) return;
    if (completed) void actions.onReopenRoutineStep(routine.id, stepId);
    else void actions.onCompleteRoutineStep(routine.id, stepId);
  };

  return (
    <div>
      <div className="mb-3 flex items-center gap-2">
        <h3 className="text-lg font-bold">Heute</h3>
        <span data-testid="routines-progress" className="rounded-full bg-slate-100 px-3 py-1 text-sm font-semibold text-slate-700">
          {`${progress.completed} / ${progress.total}`}
        </span>
      </div>
      {list.length === 0 ? (
        <WidgetNote>Heute stehen keine Routinen an.</WidgetNote>
      ) : (
        <ul className="flex flex-col gap-3">
          {list.map(({ routine, recentlyCompleted }) => (
            <RoutineCard
              key={routine.id}
              routine={routine}
              recentlyCompleted={recentlyCompleted}
              pendingStepKey={actions?.pendingRoutineStepKey ?? null}
              canAct={actions !== null}
              onToggleStep={toggle}
            />
          ))}
        </ul>
      )}
    </div>
  );
}
