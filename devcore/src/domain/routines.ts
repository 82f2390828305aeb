// Routine instances: one per template, person and day, made when a day is
// first asked for.
import type { RoutineInstance, VisibilityState } from "../contract.ts";
import type { State } from "../store/state.ts";
import { localDate, localTime, newId, zonedInstant } from "../time.ts";

/** Makes the missing instances of a day; true when any was made. */
export function ensureRoutines(state: State, date: string, timeZone: string, now: Date): boolean {
  const family = state.family;
  if (!family) return false;
  let made = false;
  const scheduledFor = zonedInstant(date, "00:00", timeZone).toISOString();
  for (const template of state.routineTemplates) {
    if (!template.active) continue;
    for (const assigneeId of template.assigneeIds) {
      const exists = state.routines.some(
        (r) => r.routineTemplateId === template.id && r.assigneeId === assigneeId && r.scheduledFor === scheduledFor,
      );
      if (exists) continue;
      const id = newId("routine");
      const at = now.toISOString();
      state.routines.push({
        id,
        routineTemplateId: template.id,
        familyId: family.id,
        assigneeId,
        titleSnapshot: template.title,
        scheduledFor,
        status: "OPEN",
        verificationRequired: template.verificationRequired,
        visibleFromTime: template.visibleFromTime,
        visibleUntilTime: template.visibleUntilTime,
        startedAt: null,
        completedAt: null,
        completedBy: null,
        verifiedAt: null,
        verifiedBy: null,
        visibilityState: "active",
        createdAt: at,
        updatedAt: at,
        steps: template.steps.map((step) => ({
          id: newId("rstep"),
          routineInstanceId: id,
          stepTemplateId: step.id,
          titleSnapshot: step.title,
          position: step.position,
          required: step.required,
          completed: false,
          completedAt: null,
        })),
      });
      made = true;
    }
  }
  return made;
}

export function routinesOfDay(state: State, date: string, timeZone: string): RoutineInstance[] {
  return state.routines.filter((routine) => localDate(new Date(routine.scheduledFor), timeZone) === date);
}

/** Whether a routine shows now: before its window hidden, after it overdue while not done. */
export function visibility(routine: RoutineInstance, now: Date, timeZone: string): VisibilityState {
  const day = localDate(new Date(routine.scheduledFor), timeZone);
  const today = localDate(now, timeZone);
  const time = localTime(now, timeZone);
  const done = routine.status === "COMPLETED" || routine.status === "VERIFIED" || routine.status === "CANCELLED";
  if (day > today || (day === today && routine.visibleFromTime !== null && time < routine.visibleFromTime)) return "hidden";
  const past = day < today || (routine.visibleUntilTime !== null && time > routine.visibleUntilTime);
  return past && !done ? "overdue" : "active";
}

export function routineView(routine: RoutineInstance, now: Date, timeZone: string): RoutineInstance {
  return { ...routine, visibilityState: visibility(routine, now, timeZone) };
}

/** The routine's status after a change of its steps. */
export function statusAfterSteps(routine: RoutineInstance): RoutineInstance["status"] {
  const required = routine.steps.filter((step) => step.required);
  if (required.every((step) => step.completed)) return "COMPLETED";
  return routine.steps.some((step) => step.completed) ? "IN_PROGRESS" : "OPEN";
}
