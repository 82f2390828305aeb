import { describe, expect, it } from "vitest";
import { RoutineInstance } from "../../../contract";
import { sampleRoutine } from "../../../contract/testing/samples";
import { shownProgress, shownRoutines } from "./routineList";

function routine(id: string, completedSteps: boolean[], status = "IN_PROGRESS"): RoutineInstance {
  const base = sampleRoutine();
  return RoutineInstance.parse({
    ...base,
    id,
    status,
    steps: completedSteps.map((completed, i) => ({ ...base.steps[0], id: `${id}-s${i}`, routineInstanceId: id, position: i, completed })),
  });
}

describe("routines kept in view after their completion", () => {
  const morning = routine("morning", [true, false]);
  const evening = routine("evening", [false, false]);
  const morningDone = routine("morning", [true, true], "COMPLETED");
  const goneDone = routine("gone", [true, true, true], "COMPLETED");

  it.each([
    ["nothing recent", new Map(), ["morning:false", "evening:false"], 1],
    ["a routine in both lists is drawn completed", new Map([["morning", morningDone]]), ["morning:true", "evening:false"], 2],
    ["a routine the core no longer lists comes last", new Map([["gone", goneDone]]), ["morning:false", "evening:false", "gone:true"], 1],
  ])("%s", (_case, recent, expected, completed) => {
    const list = shownRoutines([morning, evening], recent as Map<string, RoutineInstance>);
    expect(list.map((entry) => `${entry.routine.id}:${entry.recentlyCompleted}`)).toEqual(expected);
    expect(shownProgress({ completed: 1, total: 5 }, [morning, evening], recent as Map<string, RoutineInstance>)).toEqual({
      completed,
      total: 5,
    });
  });

  it("never counts fewer steps than the core", () => {
    const stale = routine("morning", [false, false], "COMPLETED");
    expect(shownProgress({ completed: 3, total: 5 }, [morning], new Map([["morning", stale]]))).toEqual({ completed: 3, total: 5 });
  });
});
