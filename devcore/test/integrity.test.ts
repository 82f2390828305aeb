// Races and the integrity of what the family keeps, asked with each member's
// session: grabbing a shared task, who a task is assigned to after its
// people change, anonymous notes, widgets of the live dashboard, and
// timetable versions that follow one another.
import { describe, expect, it } from "vitest";

import { addDays, localDate } from "../src/time.ts";
import { outcome, useFamilyCore, type Member } from "./support/family.ts";

const family = useFamilyCore();

interface Task {
  id: string;
  status: string;
  assigneeId: string | null;
  assigneeIds: string[];
}

const task = (id: string) => family.read<Task>(`/tasks/${id}`);

describe("claiming a task", () => {
  // task-blumen is offered to Ben and Lena; task-zimmer is Ben's; task-tisch is Lena's and done.
  it.each<[string, Array<[Member, string]>, Member, string, number | string, string | null]>([
    ["Ben grabs the shared task", [], "ben", "task-blumen", 200, "user-ben"],
    ["Lena grabs it after Ben", [["ben", "task-blumen"]], "lena", "task-blumen", "409 TASK_ALREADY_CLAIMED", "user-ben"],
    ["Ben grabs it a second time", [["ben", "task-blumen"]], "ben", "task-blumen", 200, "user-ben"],
    ["Lena grabs Ben's own task", [], "lena", "task-zimmer", "409 TASK_NOT_OFFERED", "user-ben"],
    ["Anna grabs a task not offered to her", [], "anna", "task-blumen", "409 TASK_NOT_OFFERED", null],
    ["Lena grabs her task that is done", [], "lena", "task-tisch", "409 TASK_NOT_OPEN", "user-lena"],
  ])("%s", async (_case, before, who, taskId, expected, assignee) => {
    for (const [member, id] of before) expect((await family.as(member, "POST", `/tasks/${id}/claim`)).status).toBe(200);
    const reply = await family.as(who, "POST", `/tasks/${taskId}/claim`);
    expect(outcome(reply)).toBe(expected);
    expect((await task(taskId)).assigneeId).toBe(assignee);
  });

  it("audits one claim for the task that was grabbed, none for the refused grab", async () => {
    await family.as("ben", "POST", "/tasks/task-blumen/claim");
    await family.as("lena", "POST", "/tasks/task-blumen/claim");
    const claims = await family.read<Array<{ actorUserId: string }>>("/audit-logs?action=TASK_CLAIMED");
    expect(claims.map((entry) => entry.actorUserId)).toEqual(["user-ben"]);
  });
});

describe("the assignee after the assignees change", () => {
  const tasksOf = async (userId: string) =>
    (await family.read<{ tasksToday: Task[] }>(`/dashboard/users/${userId}`)).tasksToday.map((t) => t.id);
  const filtered = async (userId: string) => (await family.read<Task[]>(`/tasks?assigneeId=${userId}`)).map((t) => t.id);

  it.each<[string, Member | null, string, object, number | string, string | null, { ben: boolean; lena: boolean }]>([
    ["the shared task narrowed to Lena", null, "task-blumen", { assigneeIds: ["user-lena"] }, 200, "user-lena", { ben: false, lena: true }],
    ["Ben's task offered to both", null, "task-zimmer", { assigneeIds: ["user-ben", "user-lena"] }, 200, null, { ben: true, lena: true }],
    ["Ben's task given to Lena by name", null, "task-zimmer", { assigneeId: "user-lena" }, 200, "user-lena", { ben: false, lena: true }],
    ["the task Ben grabbed, no longer offered to him", "ben", "task-blumen", { assigneeIds: ["user-lena", "user-anna"] }, 200, null, { ben: false, lena: true }],
    ["the task Ben grabbed, still offered to him", "ben", "task-blumen", { assigneeIds: ["user-ben", "user-lena", "user-anna"] }, 200, "user-ben", { ben: true, lena: false }],
    ["a person named outside the list", null, "task-zimmer", { assigneeId: "user-anna", assigneeIds: ["user-ben"] }, "400 VALIDATION_ERROR", "user-ben", { ben: true, lena: false }],
  ])("%s", async (_case, claimer, taskId, patch, expected, assignee, shown) => {
    if (claimer) expect((await family.as(claimer, "POST", `/tasks/${taskId}/claim`)).status).toBe(200);
    expect(outcome(await family.as("anna", "PATCH", `/tasks/${taskId}`, patch))).toBe(expected);
    expect((await task(taskId)).assigneeId).toBe(assignee);
    for (const [name, userId] of [["ben", "user-ben"], ["lena", "user-lena"]] as const) {
      expect((await tasksOf(userId)).includes(taskId)).toBe(shown[name]);
      expect((await filtered(userId)).includes(taskId)).toBe(shown[name]);
    }
  });
});

describe("editing notes", () => {
  // note-oma is anonymous, note-milch Anna's, note-fussball Ben's; the family board takes anonymous notes.
  it.each<[string, Member | null, string, string, number | string, boolean]>([
    ["Ben edits the anonymous note", "ben", "PATCH", "note-oma", 200, true],
    ["a guest edits the anonymous note", null, "PATCH", "note-oma", 200, true],
    ["Ben edits Anna's note", "ben", "PATCH", "note-milch", "403 FORBIDDEN", false],
    ["a guest edits Ben's note", null, "PATCH", "note-fussball", "401 UNAUTHORIZED", false],
    ["Jonas (noteBoard.manage) edits Ben's note", "jonas", "PATCH", "note-fussball", 200, true],
    ["Ben archives the anonymous note", "ben", "POST", "note-oma", "403 FORBIDDEN", false],
  ])("%s", async (_case, who, method, noteId, expected, changed) => {
    const path = method === "POST" ? `/note-board-items/${noteId}/archive` : `/note-board-items/${noteId}`;
    expect(outcome(await family.as(who, method, path, method === "PATCH" ? { text: "Neu geschrieben" } : undefined))).toBe(expected);
    const notes = await family.read<Array<{ id: string; text: string }>>("/note-boards/default/items");
    const note = notes.find((candidate) => candidate.id === noteId);
    expect(note !== undefined && note.text === "Neu geschrieben").toBe(changed);
    if (!changed) expect(note).toBeDefined();
  });
});

describe("changing widgets", () => {
  interface Layout {
    widgets: Array<{ id: string; title: string; widgetType: string; position: { x: number; y: number } }>;
  }
  const published = (query: string) => family.read<Layout>(`/dashboard-layouts?${query}`);

  it.each<[string, Member, string, "PATCH" | "PUT" | "DELETE", number | string]>([
    ["Anna renames a widget of the live family dashboard", "anna", "scopeType=FAMILY", "PATCH", "409 WIDGET_NOT_IN_DRAFT"],
    ["Anna moves a widget of the live family dashboard", "anna", "scopeType=FAMILY", "PUT", "409 WIDGET_NOT_IN_DRAFT"],
    ["Anna deletes a widget of the live family dashboard", "anna", "scopeType=FAMILY", "DELETE", "409 WIDGET_NOT_IN_DRAFT"],
    ["Ben deletes a widget of his live dashboard", "ben", "scopeType=USER&userId=user-ben", "DELETE", "409 WIDGET_NOT_IN_DRAFT"],
    ["Ben renames a widget of the live family dashboard", "ben", "scopeType=FAMILY", "PATCH", "403 FORBIDDEN"],
  ])("%s", async (_case, who, scope, method, expected) => {
    const before = await published(scope);
    const [first] = before.widgets;
    const path = method === "PUT" ? `/widgets/${first.id}/position` : `/widgets/${first.id}`;
    const body = method === "PATCH" ? { title: "Umbenannt" } : method === "PUT" ? { position: { ...first.position, x: 1, w: 2, h: 2, minW: 1, minH: 1 } } : undefined;
    expect(outcome(await family.as(who, method, path, body))).toBe(expected);
    // What the layout keeps (its render data is made afresh on every read).
    const kept = (layout: Layout) => layout.widgets.map(({ id, title, position }) => ({ id, title, position }));
    expect(kept(await published(scope))).toEqual(kept(before));
  });

  it("changes a widget of the draft, and the live dashboard only once it is published", async () => {
    const draft = (await family.as("anna", "POST", "/dashboard-layouts/edit", { type: "FAMILY" })).body as { data: Layout };
    const [first] = draft.data.widgets;
    expect(outcome(await family.as("anna", "PATCH", `/widgets/${first.id}`, { title: "Umbenannt" }))).toBe(200);
    expect((await published("scopeType=FAMILY")).widgets.map((w) => w.title)).not.toContain("Umbenannt");
    await family.as("anna", "POST", "/dashboard-layouts/publish", { type: "FAMILY" });
    expect((await published("scopeType=FAMILY")).widgets[0].title).toBe("Umbenannt");
    // The published draft is the live layout now: its widgets too are changed through a new draft only.
    expect(outcome(await family.as("anna", "PATCH", `/widgets/${first.id}`, { title: "Noch einmal" }))).toBe("409 WIDGET_NOT_IN_DRAFT");
  });
});

describe("timetable versions", () => {
  interface Version {
    id: string;
    validFrom: string;
    validTo: string | null;
  }
  const today = localDate(new Date(), "Europe/Berlin");
  const day = (offset: number) => addDays(today, offset);
  // Ben's plan: tt-ben-v1 in force until day 29, tt-ben-v2 planned from day 30. Lena's: tt-lena-v1, open-ended.
  const versions = async (planId: string) =>
    (await family.read<{ versions: Version[] }>(`/timetables/${planId}`)).versions.map((v) => [v.id.startsWith("tt-") ? v.id : "new", v.validFrom, v.validTo]);
  const schoolYear = async () => (await family.read<{ versions: Version[] }>("/timetables/tt-lena")).versions[0].validFrom;

  it.each<[string, string, (start: string) => string, number | string, (start: string) => Array<[string, string, string | null]>]>([
    ["a version of Ben's plan from tomorrow ends v1 today and itself the day before the planned v2", "tt-ben", () => day(1), 200, (start) => [
      ["tt-ben-v1", start, day(0)],
      ["new", day(1), day(29)],
      ["tt-ben-v2", day(30), null],
    ]],
    ["a version of Ben's plan on v2's first day replaces v2: one version per start date", "tt-ben", () => day(30), 200, (start) => [
      ["tt-ben-v1", start, day(29)],
      ["new", day(30), null],
    ]],
    ["a version of Ben's plan after v2 starts ends v2 the day before", "tt-ben", () => day(40), 200, (start) => [
      ["tt-ben-v1", start, day(29)],
      ["tt-ben-v2", day(30), day(39)],
      ["new", day(40), null],
    ]],
    ["a version of Lena's plan from today ends hers yesterday", "tt-lena", () => day(0), 200, (start) => [
      ["tt-lena-v1", start, day(-1)],
      ["new", day(0), null],
    ]],
    ["a version of Lena's plan on the first day of the one in force is refused", "tt-lena", (start) => start, "409 TIMETABLE_VERSION_STARTED", (start) => [
      ["tt-lena-v1", start, null],
    ]],
  ])("%s", async (_case, planId, from, expected, after) => {
    const start = await schoolYear();
    expect(outcome(await family.as("anna", "POST", `/timetables/${planId}/versions`, { validFrom: from(start) }))).toBe(expected);
    expect(await versions(planId)).toEqual(after(start));
  });

  it("keeps the planned version with its lessons when a CSV is imported before it", async () => {
    const csv = "weekday,period,start_time,end_time,subject\nMONDAY,1,08:00,08:45,Chor\n";
    expect((await family.as("anna", "POST", "/timetables/csv/import", { timetableId: "tt-ben", validFrom: day(1), csv })).status).toBe(200);
    const subjectsOn = async (offset: number) =>
      (await family.read<{ entries: Array<{ subject: string }> }>(`/users/user-ben/timetable?date=${day(offset)}`)).entries.map((entry) => entry.subject);
    expect(await subjectsOn(10)).toEqual(["Chor"]);
    expect(await subjectsOn(35)).toContain("Schwimmen");
    const [summary] = await family.read<Array<{ currentVersion: Version; nextVersion: Version | null }>>(`/timetables?userId=user-ben&date=${day(10)}`);
    expect([summary.currentVersion.validFrom, summary.currentVersion.validTo, summary.nextVersion?.id]).toEqual([day(1), day(29), "tt-ben-v2"]);
  });

  it("copies a planned version into a new one that runs until the planned one starts", async () => {
    const copy = await family.as("anna", "POST", "/timetables/tt-ben/versions/copy", { sourceVersionId: "tt-ben-v2", validFrom: day(10) });
    expect(copy.status).toBe(200);
    const detail = await family.read<{ entries: Array<{ subject: string; weekday: string }> }>(`/timetables/tt-ben?date=${day(10)}`);
    expect(detail.entries.filter((e) => e.weekday === "FRIDAY").map((e) => e.subject)).toContain("Schwimmen");
    expect(await versions("tt-ben")).toEqual([
      ["tt-ben-v1", await schoolYear(), day(9)],
      ["new", day(10), day(29)],
      ["tt-ben-v2", day(30), null],
    ]);
  });

  // A version made for one date and then moved to another, as a retried save of the timetable editor does.
  it.each<[string, string, number, (start: string) => string, number | string, (start: string) => Array<[string, string, string | null]>]>([
    ["Lena's new version moved a week later leaves hers in force until then", "tt-lena", 7, () => day(14), 200, (start) => [
      ["tt-lena-v1", start, day(13)],
      ["new", day(14), null],
    ]],
    ["Ben's new version moved later still ends before the planned v2", "tt-ben", 10, () => day(20), 200, (start) => [
      ["tt-ben-v1", start, day(19)],
      ["new", day(20), day(29)],
      ["tt-ben-v2", day(30), null],
    ]],
    ["Ben's new version moved past v2 gives v1 its days back and ends v2 the day before", "tt-ben", 10, () => day(40), 200, (start) => [
      ["tt-ben-v1", start, day(29)],
      ["tt-ben-v2", day(30), day(39)],
      ["new", day(40), null],
    ]],
    ["Lena's new version moved onto the first day of hers in force is refused, and nothing moves", "tt-lena", 7, (start) => start, "409 TIMETABLE_VERSION_STARTED", (start) => [
      ["tt-lena-v1", start, day(6)],
      ["new", day(7), null],
    ]],
  ])("%s", async (_case, planId, firstOffset, to, expected, after) => {
    const start = await schoolYear();
    const source = `${planId}-v1`;
    const made = await family.as("anna", "POST", `/timetables/${planId}/versions/copy`, { sourceVersionId: source, validFrom: day(firstOffset) });
    const id = (made.body as { data: { id: string } }).data.id;
    const moved = await family.as("anna", "PATCH", `/timetables/${planId}/versions/${id}`, { validFrom: to(start) });
    expect(outcome(moved)).toBe(expected);
    expect(await versions(planId)).toEqual(after(start));
    // The lessons go with the version.
    const shown = await family.read<{ entries: Array<{ timetableVersionId: string }> }>(`/timetables/${planId}?date=${after(start).find(([v]) => v === "new")![1]}`);
    expect(shown.entries.length).toBeGreaterThan(0);
    expect(shown.entries.every((entry) => entry.timetableVersionId === id)).toBe(true);
  });

  it("keeps the start of a version that has begun", async () => {
    expect(outcome(await family.as("anna", "PATCH", "/timetables/tt-lena/versions/tt-lena-v1", { validFrom: day(5) }))).toBe("409 TIMETABLE_VERSION_STARTED");
    expect(await versions("tt-lena")).toEqual([["tt-lena-v1", await schoolYear(), null]]);
  });
});
