// @vitest-environment jsdom
import { act, cleanup, fireEvent, screen, within } from "@testing-library/react";
import { afterEach, describe, expect, it, vi } from "vitest";
import { sampleTask } from "../../../contract/testing/samples";
import { fakeActions, renderWidget, widgetOf } from "../testing/widgetHarness";
import { LOCKED_TITLE } from "./taskRows";
import { TasksTodayWidget } from "./TasksTodayWidget";

afterEach(() => {
  cleanup();
  vi.unstubAllGlobals();
});

const task = (changes: object) => ({ ...sampleTask(), ...changes });

function tasksWidget(tasks: object[], progress = { completed: 1, total: 4 }) {
  return widgetOf("tasks.today", { renderData: { tasks, progress, generatedAt: "2024-03-04T07:30:00Z" } });
}

const flush = () => act(async () => {});

describe("the day's tasks", () => {
  it("lists rows and grabbable tasks apart, leaves out cancelled ones and shows the core's count", () => {
    renderWidget(
      <TasksTodayWidget
        widget={tasksWidget([
          task({ id: "zimmer" }),
          task({ id: "weg", status: "CANCELLED", titleSnapshot: "Abgesagt" }),
          task({ id: "blumen", titleSnapshot: "Blumen gießen", assigneeId: null, assigneeIds: ["user-ben", "user-lena"], templateId: "tpl" }),
          task({ id: "fremd", titleSnapshot: "Fremd", assigneeId: null, assigneeIds: ["user-ben", "user-nobody"] }),
        ])}
      />,
    );
    expect(screen.getByTestId("tasks-progress").textContent).toBe("1 / 4 erledigt");
    expect(screen.getByTestId("task-row-zimmer")).toBeTruthy();
    expect(screen.queryByText("Abgesagt")).toBeNull();
    expect(screen.queryByTestId("task-row-blumen")).toBeNull();
    const claimable = screen.getByTestId("claimable-task-blumen");
    expect(within(claimable).getByText("Für Ben, Lena")).toBeTruthy();
    expect(screen.getByTestId("claimable-task-parent-label-blumen")).toBeTruthy();
    expect(within(screen.getByTestId("claimable-task-fremd")).getByText("Für Ben, Unbekannt")).toBeTruthy();
  });

  it("says the day is done, or that it is loading without data", () => {
    const { rerenderWith } = renderWidget(<TasksTodayWidget widget={tasksWidget([task({ status: "CANCELLED" })])} />);
    expect(screen.getByText("Heute ist alles erledigt.")).toBeTruthy();
    rerenderWith(<TasksTodayWidget widget={widgetOf("tasks.today", { renderData: null })} />);
    expect(screen.getByText("Aufgaben werden geladen.")).toBeTruthy();
  });

  it("completes, reopens and claims through the round button", () => {
    const actions = fakeActions();
    renderWidget(
      <TasksTodayWidget
        widget={tasksWidget([
          task({ id: "a" }),
          task({ id: "b", status: "COMPLETED" }),
          task({ id: "c", assigneeId: null, assigneeIds: ["user-ben"] }),
        ])}
      />,
      actions,
    );
    fireEvent.click(screen.getByTestId("task-action-a"));
    fireEvent.click(screen.getByTestId("task-action-b"));
    fireEvent.click(screen.getByTestId("task-action-c"));
    expect(actions.onCompleteTask).toHaveBeenCalledWith("a");
    expect(actions.onReopenTaskCompletion).toHaveBeenCalledWith("b");
    expect(actions.onClaimTask).toHaveBeenCalledWith("c");
    expect(screen.getByTestId("task-action-b").getAttribute("aria-label")).toBe("Aufgabe erledigt zurücksetzen");
    expect(screen.getByTestId("task-status-b").getAttribute("data-state")).toBe("waiting-verification");
  });

  it("shows why a grab was refused, as the sentence the grid hands over", () => {
    const tasks = [task({ id: "blumen", assigneeId: null, assigneeIds: ["user-ben", "user-lena"] })];
    renderWidget(<TasksTodayWidget widget={tasksWidget(tasks)} />);
    expect(screen.queryByTestId("task-claim-refusal")).toBeNull();
    cleanup();
    renderWidget(<TasksTodayWidget widget={tasksWidget(tasks)} />, fakeActions({ taskClaimRefusal: "Diese Aufgabe hat schon jemand anderes geschnappt." }));
    const line = screen.getByTestId("task-claim-refusal");
    expect(line.textContent).toBe("Diese Aufgabe hat schon jemand anderes geschnappt.");
    expect(line.getAttribute("role")).toBe("alert");
  });

  it("locks completing for a person without task.complete", () => {
    const actions = fakeActions({ canCompleteTasks: false });
    renderWidget(<TasksTodayWidget widget={tasksWidget([task({ id: "a" })])} />, actions);
    const button = screen.getByTestId("task-action-a") as HTMLButtonElement;
    expect(button.disabled).toBe(true);
    expect(button.title).toBe(LOCKED_TITLE);
  });

  it("a parent signs in first, then gives three stars in the dialog", async () => {
    const actions = fakeActions({ canVerifyTasks: true });
    renderWidget(<TasksTodayWidget widget={tasksWidget([task({ id: "a", status: "COMPLETED" })])} />, actions);
    fireEvent.click(screen.getByTestId("task-verify-inline-a"));
    await flush();
    expect(actions.onRequestParentAuth).toHaveBeenCalled();
    const cycle = screen.getByTestId("task-stars-cycle-button");
    fireEvent.click(cycle);
    fireEvent.click(cycle);
    fireEvent.click(cycle);
    fireEvent.click(screen.getByTestId("confirm-task"));
    await flush();
    expect(actions.onVerifyParentTask).toHaveBeenCalledWith("a", 3);
    expect(screen.queryByRole("dialog")).toBeNull();
  });

  it("stops when the sign-in is declined", async () => {
    const actions = fakeActions({ canVerifyTasks: true, canDeleteTasks: true, onRequestParentAuth: vi.fn(() => Promise.resolve(false)) });
    renderWidget(<TasksTodayWidget widget={tasksWidget([task({ id: "a", status: "COMPLETED" })])} />, actions);
    fireEvent.click(screen.getByTestId("task-verify-inline-a"));
    fireEvent.click(screen.getByTestId("task-delete-a"));
    await flush();
    expect(screen.queryByRole("dialog")).toBeNull();
  });

  it("a child confirms its own task without the dialog", async () => {
    const actions = fakeActions({ canVerifyOwnCreatedTasks: true, sessionToken: "t", sessionUserId: "user-ben" });
    renderWidget(<TasksTodayWidget widget={tasksWidget([task({ id: "own", status: "COMPLETED" })])} />, actions);
    fireEvent.click(screen.getByTestId("task-verify-own"));
    await flush();
    expect(actions.onRequireActionAuth).not.toHaveBeenCalled();
    expect(actions.onVerifyOwnCreatedTask).toHaveBeenCalledWith("own");
    expect(screen.queryByRole("dialog")).toBeNull();
  });

  it("asks before deleting and then deletes", async () => {
    const actions = fakeActions({ canVerifyTasks: true, canDeleteTasks: true, sessionToken: "t", sessionUserId: "user-anna" });
    renderWidget(<TasksTodayWidget widget={tasksWidget([task({ id: "a" })])} />, actions);
    fireEvent.click(screen.getByTestId("task-delete-a"));
    await flush();
    const dialog = screen.getByRole("dialog");
    expect(within(dialog).getByText('Möchtest du die Aufgabe "Zimmer aufräumen" wirklich löschen?')).toBeTruthy();
    fireEvent.click(screen.getByTestId("confirmdialog-confirm-button"));
    await flush();
    expect(actions.onDeleteTask).toHaveBeenCalledWith("a");
    expect(screen.queryByRole("dialog")).toBeNull();
  });

  it("makes an own task after the person's sign-in, with the title trimmed", async () => {
    const declined = fakeActions({ canCreateSelfTasks: true, onRequireActionAuth: vi.fn(() => Promise.resolve(false)) });
    const { unmount } = renderWidget(<TasksTodayWidget widget={tasksWidget([])} />, declined);
    fireEvent.click(screen.getByTestId("task-create-self-button"));
    await flush();
    expect(screen.queryByRole("dialog")).toBeNull();
    unmount();

    const actions = fakeActions({ canCreateSelfTasks: true });
    renderWidget(<TasksTodayWidget widget={tasksWidget([])} />, actions);
    fireEvent.click(screen.getByTestId("task-create-self-button"));
    await flush();
    const confirm = screen.getByTestId("task-create-self-confirm-button") as HTMLButtonElement;
    fireEvent.change(screen.getByTestId("task-create-title-input"), { target: { value: "   " } });
    expect(confirm.disabled).toBe(true);
    fireEvent.change(screen.getByTestId("task-create-title-input"), { target: { value: "  Lesen  " } });
    fireEvent.click(confirm);
    expect(actions.onCreateSelfTask).toHaveBeenCalledWith("Lesen");
    expect(screen.queryByRole("dialog")).toBeNull();
  });
});
