// @vitest-environment jsdom
import { cleanup, fireEvent, screen } from "@testing-library/react";
import { afterEach, describe, expect, it, vi } from "vitest";
import { RoutineInstance } from "../../../contract";
import { sampleRoutine } from "../../../contract/testing/samples";
import { fakeActions, renderWidget, widgetOf } from "../testing/widgetHarness";
import { RoutinesTodayWidget } from "./RoutinesTodayWidget";

afterEach(() => {
  cleanup();
  vi.unstubAllGlobals();
});

function routine(id: string, steps: Array<[boolean, boolean?]>, changes: object = {}) {
  const base = sampleRoutine();
  return RoutineInstance.parse({
    ...base,
    id,
    ...changes,
    steps: steps.map(([completed, required = true], i) => ({
      ...base.steps[0],
      id: `s${i}`,
      routineInstanceId: id,
      titleSnapshot: `Schritt ${i}`,
      position: i,
      completed,
      required,
    })),
  });
}

const routinesWidget = (routines: RoutineInstance[], completed = 0) =>
  widgetOf("routines.today", { renderData: { routines, progress: { completed, total: 3 }, generatedAt: "2024-03-04T07:30:00Z" } });

describe("today's routines", () => {
  it("ticks and unticks steps and marks optional ones", () => {
    const actions = fakeActions();
    renderWidget(<RoutinesTodayWidget widget={routinesWidget([routine("r", [[true], [false, false]])])} />, actions);
    expect(screen.getByTestId("routine-progress-r").getAttribute("data-count")).toBe("1/2");
    expect(screen.getByTestId("routine-step-optional-r-s1")).toBeTruthy();
    expect(screen.getByTestId("routine-step-r-s0").getAttribute("aria-label")).toBe("Routine-Schritt zurücksetzen");
    fireEvent.click(screen.getByTestId("routine-step-r-s0"));
    fireEvent.click(screen.getByTestId("routine-step-r-s1"));
    expect(actions.onReopenRoutineStep).toHaveBeenCalledWith("r", "s0");
    expect(actions.onCompleteRoutineStep).toHaveBeenCalledWith("r", "s1");
  });

  it("shows the step in flight as busy", () => {
    renderWidget(
      <RoutinesTodayWidget widget={routinesWidget([routine("r", [[false]])])} />,
      fakeActions({ pendingRoutineStepKey: "r:s0" }),
    );
    const button = screen.getByTestId("routine-step-r-s0") as HTMLButtonElement;
    expect(button.disabled).toBe(true);
    expect(button.getAttribute("aria-label")).toBe("Routine-Schritt wird übernommen");
    expect(screen.getByTestId("routine-step-pending-r-s0")).toBeTruthy();
  });

  it("keeps a just completed routine as \"Abgeschlossen\" and counts its new step", () => {
    const listed = routine("r", [[true], [false]]);
    const done = routine("r", [[true], [true]], { status: "COMPLETED", verificationRequired: true });
    const gone = routine("gone", [[true]], { status: "COMPLETED", titleSnapshot: "Weg" });
    renderWidget(
      <RoutinesTodayWidget widget={routinesWidget([listed], 1)} />,
      fakeActions({ recentlyCompletedRoutines: new Map([["r", done], ["gone", gone]]) }),
    );
    expect(screen.getByTestId("routines-progress").textContent).toBe("2 / 3");
    expect(screen.getByTestId("routine-card-r").textContent).toContain("Abgeschlossen");
    expect(screen.getByTestId("routine-status-r").getAttribute("data-state")).toBe("waiting-verification");
    expect(screen.getByTestId("routine-card-gone").textContent).toContain("Abgeschlossen");
  });

  it.each([
    [{ visibilityState: "overdue" }, "Überfällig"],
    [{ status: "VERIFIED" }, "Bestätigt"],
    [{ status: "COMPLETED", verificationRequired: false }, "Erledigt"],
  ])("shows the state %o as %s", (changes, text) => {
    renderWidget(<RoutinesTodayWidget widget={routinesWidget([routine("r", [[true]], changes)])} />);
    expect(screen.getByTestId("routine-card-r").textContent).toContain(text);
  });

  it("says when there is nothing today", () => {
    renderWidget(<RoutinesTodayWidget widget={routinesWidget([])} />);
    expect(screen.getByText("Heute stehen keine Routinen an.")).toBeTruthy();
  });
});
