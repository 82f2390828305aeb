// @vitest-environment jsdom
import { act, cleanup, fireEvent, screen, within } from "@testing-library/react";
import { afterEach, describe, expect, it, vi } from "vitest";
import { sampleRoutine, sampleTask } from "../../../contract/testing/samples";
import { fakeActions, renderWidget, widgetOf } from "../testing/widgetHarness";
import { ParentVerificationsWidget } from "./ParentVerificationsWidget";

afterEach(() => {
  cleanup();
  vi.unstubAllGlobals();
});

const flush = () => act(async () => {});

const waiting = (tasks: object[] = [{ ...sampleTask(), status: "COMPLETED" }], routines: object[] = [{ ...sampleRoutine(), status: "COMPLETED" }]) =>
  widgetOf("parent.verifications", { renderData: { tasks, routines, generatedAt: "2024-03-04T07:30:00Z" } });

const parent = (changes = {}) =>
  fakeActions({ canVerifyTasks: true, canDeleteTasks: true, sessionToken: "t", sessionUserId: "user-anna", ...changes });

describe("confirmations for parents", () => {
  it("asks a parent to sign in when nobody may accept", () => {
    const actions = fakeActions();
    renderWidget(<ParentVerificationsWidget widget={waiting()} />, actions);
    fireEvent.click(screen.getByTestId("parent-verifications-login-button"));
    expect(actions.onRequestParentAuth).toHaveBeenCalled();
    expect(screen.queryByTestId("verification-accept-task-task-1")).toBeNull();
    expect(within(screen.getByTestId("parent-verification-task-task-1")).getByText("Zugewiesen: Ben")).toBeTruthy();
  });

  it("accepts a task with stars and marks it", async () => {
    const actions = parent();
    renderWidget(<ParentVerificationsWidget widget={waiting()} />, actions);
    fireEvent.click(screen.getByTestId("verification-accept-task-task-1"));
    fireEvent.click(screen.getByTestId("task-stars-cycle-button"));
    fireEvent.click(screen.getByTestId("confirm-task"));
    await flush();
    expect(actions.onVerifyParentTask).toHaveBeenCalledWith("task-1", 1);
    const card = screen.getByTestId("parent-verification-task-task-1");
    expect(within(card).getByText("Akzeptiert")).toBeTruthy();
    expect((screen.getByTestId("verification-accept-task-task-1") as HTMLButtonElement).disabled).toBe(true);
  });

  it("takes the mark away again when the core refuses the confirmation", async () => {
    const actions = parent({
      onVerifyParentTask: vi.fn(() => Promise.resolve(false)),
      onVerifyParentRoutine: vi.fn(() => Promise.reject(new Error("refused"))),
    });
    renderWidget(<ParentVerificationsWidget widget={waiting()} />, actions);
    fireEvent.click(screen.getByTestId("verification-accept-routine-rt-1"));
    fireEvent.click(screen.getByTestId("verification-accept-task-task-1"));
    fireEvent.click(screen.getByTestId("confirm-task"));
    await flush();
    expect(actions.onVerifyParentRoutine).toHaveBeenCalledWith("rt-1");
    expect(screen.queryByText("Akzeptiert")).toBeNull();
    expect((screen.getByTestId("verification-accept-routine-rt-1") as HTMLButtonElement).disabled).toBe(false);
  });

  it("deletes only tasks without a template, after asking", async () => {
    const actions = parent();
    renderWidget(
      <ParentVerificationsWidget
        widget={waiting([{ ...sampleTask(), status: "COMPLETED" }, { ...sampleTask(), id: "tpl-task", templateId: "tpl", status: "COMPLETED" }], [])}
      />,
      actions,
    );
    expect(screen.queryByTestId("parent-verification-delete-task-tpl-task")).toBeNull();
    fireEvent.click(screen.getByTestId("parent-verification-delete-task-task-1"));
    expect(screen.getByText('Möchtest du die Aufgabe "Zimmer aufräumen" wirklich löschen?')).toBeTruthy();
    fireEvent.click(screen.getByTestId("confirmdialog-confirm-button"));
    await flush();
    expect(actions.onDeleteTask).toHaveBeenCalledWith("task-1");
  });

  it("says when nothing waits", () => {
    renderWidget(<ParentVerificationsWidget widget={waiting([], [])} />, parent());
    expect(screen.getByTestId("verification-empty").textContent).toBe("Keine offenen Bestätigungen.");
  });
});
