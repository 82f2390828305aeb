import { describe, expect, it } from "vitest";
import type { Task } from "../../contract";
import { matchesPerson, matchesSearch, referenceTime, statusLabel, taskSections } from "./taskList";

const NOW = Date.parse("2026-12-18T12:00:00.000Z");
const HOUR = 3_600_000;
const at = (offsetHours: number) => new Date(NOW + offsetHours * HOUR).toISOString();

function task(id: string, extra: Partial<Task> = {}): Task {
  return {
    id,
    templateId: null,
    familyId: "fam",
    titleSnapshot: id,
    descriptionSnapshot: null,
    assigneeId: null,
    assigneeIds: ["ben"],
    dueAt: null,
    startsAt: null,
    status: "OPEN",
    verificationRequired: true,
    stars: 0,
    completedBy: null,
    completedAt: null,
    verifiedBy: null,
    verifiedAt: null,
    createdAt: at(-1),
    updatedAt: at(-1),
    ...extra,
  };
}

const ids = (list: Task[]) => list.map((entry) => entry.id);

describe("task sections", () => {
  it.each([
    ["open, due later", { dueAt: at(2) }, "active"],
    ["open, due an hour ago", { dueAt: at(-1) }, "history"],
    ["open, due 73 hours ago", { dueAt: at(-73) }, "gone"],
    ["completed, due later", { dueAt: at(2), status: "COMPLETED" as const }, "history"],
    ["verified yesterday", { dueAt: at(-20), status: "VERIFIED" as const }, "history"],
    ["open without due time, visible from 71 hours ago", { startsAt: at(-71) }, "active"],
    ["open without due time, visible from 73 hours ago", { startsAt: at(-73) }, "gone"],
    ["open with neither, changed 73 hours ago", { updatedAt: at(-73) }, "gone"],
    ["a reference time that is no date", { updatedAt: "soon" }, "gone"],
  ])("%s", (_name, extra, where) => {
    const { active, history } = taskSections([task("t", extra)], null, "", NOW);
    const found = active.length ? "active" : history.length ? "history" : "gone";
    expect(found).toBe(where);
  });

  it("sorts by reference time, then by title in German order", () => {
    const tasks = [
      task("c", { dueAt: at(5), titleSnapshot: "Zimmer" }),
      task("b", { dueAt: at(3), titleSnapshot: "Äpfel holen" }),
      task("a", { dueAt: at(3), titleSnapshot: "Abwasch" }),
      task("d", { startsAt: at(1), titleSnapshot: "Blumen" }),
    ];
    expect(ids(taskSections(tasks, null, "", NOW).active)).toEqual(["d", "a", "b", "c"]);
  });
});

describe("person filter", () => {
  it.each([
    ["taken over by Ben, asked for Ben", { assigneeId: "ben", assigneeIds: ["ben", "lena"] }, "ben", true],
    ["taken over by Ben, asked for Lena", { assigneeId: "ben", assigneeIds: ["ben", "lena"] }, "lena", false],
    ["nobody took it over, Lena assigned", { assigneeId: null, assigneeIds: ["ben", "lena"] }, "lena", true],
    ["nobody took it over, Anna not assigned", { assigneeId: null, assigneeIds: ["ben"] }, "anna", false],
    ["all persons", { assigneeId: "ben", assigneeIds: ["ben"] }, null, true],
  ])("%s", (_name, fields, personId, expected) => {
    expect(matchesPerson(fields, personId)).toBe(expected);
  });
});

describe("search", () => {
  it.each([
    ["  BLUMEN ", "Blumen gießen", null, true],
    ["GIESSEN", "Blumen gießen", null, false],
    ["ÜBEN", "Klavier", "Heute üben", true],
    ["klavier heute", "Klavier", "Heute üben", true],
    ["   ", "Egal", null, true],
    ["mathe", "Blumen", null, false],
  ])("%j in %j / %j", (search, title, description, expected) => {
    expect(matchesSearch({ titleSnapshot: title, descriptionSnapshot: description }, search)).toBe(expected);
  });
});

it("labels statuses and counts the due time first", () => {
  expect(["OPEN", "COMPLETED", "VERIFIED", "CANCELLED", "WHATEVER"].map(statusLabel)).toEqual([
    "Offen",
    "Erledigt",
    "Bestätigt",
    "Gelöscht",
    "Gelöscht",
  ]);
  expect(referenceTime({ dueAt: at(1), startsAt: at(-2), updatedAt: at(-3) })).toBe(NOW + HOUR);
});
