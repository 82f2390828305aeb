import { describe, expect, it } from "vitest";
import { Task } from "../../../contract";
import { sampleTask } from "../../../contract/testing/samples";
import { splitTasks, taskRowState, type TaskRights } from "./taskRows";

const task = (changes: Partial<Task> = {}): Task => Task.parse({ ...sampleTask(), ...changes });

const rights = (changes: Partial<TaskRights> = {}): TaskRights => ({
  canCompleteTasks: true,
  canVerifyTasks: false,
  canVerifyOwnCreatedTasks: false,
  canDeleteTasks: false,
  sessionUserId: null,
  busy: false,
  ...changes,
});

describe("rows and tasks up for grabs", () => {
  it("drops cancelled tasks and lists a task offered to two or more only as claimable", () => {
    const tasks = [
      task({ id: "own" }),
      task({ id: "gone", status: "CANCELLED" }),
      task({ id: "single-offer", assigneeId: null, assigneeIds: ["user-ben"] }),
      task({ id: "shared", assigneeId: null, assigneeIds: ["user-ben", "user-lena"] }),
      task({ id: "shared-done", status: "COMPLETED", assigneeId: null, assigneeIds: ["user-ben", "user-lena"] }),
    ];
    const { rows, claimable } = splitTasks(tasks);
    expect(rows.map((t) => t.id)).toEqual(["own", "single-offer", "shared-done"]);
    expect(claimable.map((t) => t.id)).toEqual(["shared"]);
  });
});

describe("what one row may do", () => {
  it.each([
    ["open with assignee", {}, {}, { action: "complete", actionLabel: "Aufgabe erledigt markieren", disabled: false, locked: false }],
    ["open for one person without assignee", { assigneeId: null }, {}, { action: "claim", actionLabel: "Aufgabe übernehmen", disabled: false }],
    ["waiting for confirmation", { status: "COMPLETED" }, {}, { action: "reopen", waiting: true, disabled: false }],
    ["done without confirmation", { status: "COMPLETED", verificationRequired: false }, {}, { action: "none", actionLabel: "Aufgabe abgeschlossen", disabled: true }],
    ["verified", { status: "VERIFIED" }, {}, { action: "none", disabled: true }],
    ["locked without task.complete", {}, { canCompleteTasks: false }, { locked: true, disabled: true }],
    ["waiting and locked", { status: "COMPLETED" }, { canCompleteTasks: false }, { locked: true, disabled: true }],
    ["claiming needs no task.complete", { assigneeId: null }, { canCompleteTasks: false }, { locked: false, disabled: false }],
    ["another request in flight", {}, { busy: true }, { disabled: true, locked: false }],
  ] as const)("%s", (_case, changes, given, expected) => {
    expect(taskRowState(task(changes as Partial<Task>), rights(given))).toMatchObject(expected);
  });

  it.each([
    ["a parent verifies a waiting task with the dialog", { status: "COMPLETED" }, { canVerifyTasks: true }, { mayVerify: true, ownPath: false }],
    ["an open task cannot be verified yet", {}, { canVerifyTasks: true }, { mayVerify: false }],
    ["a child verifies its own created task", { status: "COMPLETED" }, { canVerifyOwnCreatedTasks: true, sessionUserId: "user-ben" }, { mayVerify: true, ownPath: true }],
    ["not a task of a template", { status: "COMPLETED", templateId: "tpl" }, { canVerifyOwnCreatedTasks: true, sessionUserId: "user-ben" }, { mayVerify: false }],
    ["not someone else's", { status: "COMPLETED" }, { canVerifyOwnCreatedTasks: true, sessionUserId: "user-lena" }, { mayVerify: false }],
    ["a parent with the own right still takes the dialog", { status: "COMPLETED" }, { canVerifyTasks: true, canVerifyOwnCreatedTasks: true, sessionUserId: "user-ben" }, { mayVerify: true, ownPath: false }],
    ["deleting needs both rights", {}, { canVerifyTasks: true, canDeleteTasks: true }, { mayDelete: true }],
    ["deleting without verify right", {}, { canDeleteTasks: true }, { mayDelete: false }],
  ] as const)("%s", (_case, changes, given, expected) => {
    expect(taskRowState(task(changes as Partial<Task>), rights(given as Partial<TaskRights>))).toMatchObject(expected);
  });
});
