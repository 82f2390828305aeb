// The routines a widget shows: the core's list, with routines just completed
// on this kiosk kept in view (and drawn in their completed form) until the
// grid's short wait ends.
import type { ProgressCount, RoutineInstance } from "../../../contract";

export interface ShownRoutine {
  routine: RoutineInstance;
  recentlyCompleted: boolean;
}

const doneSteps = (routine: RoutineInstance) => routine.steps.filter((step) => step.completed).length;

export function shownRoutines(
  routines: readonly RoutineInstance[],
  recent: ReadonlyMap<string, RoutineInstance>,
): ShownRoutine[] {
  const listed = routines.map((routine) => {
    const completed = recent.get(routine.id);
    return completed ? { routine: completed, recentlyCompleted: true } : { routine, recentlyCompleted: false };
  });
  const extra = [...recent.values()]
    .filter((routine) => !routines.some((candidate) => candidate.id === routine.id))
    .map((routine) => ({ routine, recentlyCompleted: true }));
  return [...listed, ...extra];
}

/** The core's count, plus the steps completed here that the core's list does not know yet. */
export function shownProgress(
  progress: ProgressCount,
  routines: readonly RoutineInstance[],
  recent: ReadonlyMap<string, RoutineInstance>,
): ProgressCount {
  let completed = progress.completed;
  for (const routine of routines) {
    const done = recent.get(routine.id);
    if (done) completed += Math.max(0, doneSteps(done) - doneSteps(routine));
  }
  return { completed, total: progress.total };
}

export function stepCount(routine: RoutineInstance): { done: number; total: number } {
  return { done: doneSteps(routine), total: routine.steps.length };
}
