// Restoring a backup: a damaged one changes nothing, a good one replaces the
// family's data only after that data became a backup of its own, and the
// audit log keeps its history and the restore.
import { readFileSync, writeFileSync } from "node:fs";
import { join } from "node:path";

import { describe, expect, it } from "vitest";

import { backupDir } from "../src/store/backups.ts";
import { outcome, useFamilyCore } from "./support/family.ts";

const family = useFamilyCore();

interface BackupFile {
  fileName: string;
  filePath: string;
}
type Row = Record<string, unknown>;
type StateDocument = Record<string, unknown> & {
  users: Row[];
  events: Row[];
  tasks: Row[];
  taskTemplates: Row[];
  calendars: Array<Row & { access: Row[] }>;
  timetableVersions: Row[];
  timetableEntries: Row[];
  libraryLoans: Row[];
  layouts: Array<Row & { widgets: Array<Row & { widgetType: string; settings: Record<string, unknown> }> }>;
};
type Widget = StateDocument["layouts"][number]["widgets"][number];
type Damage = (document: { kind: unknown; state: StateDocument }) => string | object;

/** The backup with one collection changed. */
const withState = (change: (state: StateDocument) => Partial<StateDocument>): Damage => (d) => ({ ...d, state: { ...d.state, ...change(d.state) } });
/** The first record of a collection changed. */
const firstOf = (key: keyof StateDocument, change: (row: Row) => Row): Damage =>
  withState((state) => ({ [key]: (state[key] as Row[]).map((row, i) => (i === 0 ? change(row) : row)) }));
const widgetsChanged = (change: (widget: Widget, layout: Row) => Widget): Damage =>
  withState((state) => ({ layouts: state.layouts.map((layout) => ({ ...layout, widgets: layout.widgets.map((widget) => change(widget, layout)) })) }));

const backups = () => family.read<BackupFile[]>("/backup");

/** A backup file beside the core's own, made from a fresh backup of the demo family and then damaged. */
let damagedCount = 0;
async function damagedBackup(damage: Damage) {
  const made = (await family.as("anna", "POST", "/backup")).body as { data: BackupFile };
  const document = JSON.parse(readFileSync(made.data.filePath, "utf8"));
  const damaged = damage(document);
  // Named as the core names its backups, so that it lists the file as one of its own.
  const filePath = join(backupDir(family.core.config.dataDir), `devcore-backup-2000-01-01T00-00-00-${String(++damagedCount).padStart(3, "0")}Z.json`);
  writeFileSync(filePath, typeof damaged === "string" ? damaged : JSON.stringify(damaged));
  return filePath;
}

const stateFile = () => readFileSync(join(family.core.config.dataDir, "devcore-state.json"), "utf8");

describe("restoring a damaged backup", () => {
  it.each<[string, string, Damage]>([
    ["the family gone, its people still there", "422 BACKUP_INVALID", (d) => ({ ...d, state: { ...d.state, family: null } })],
    ["the tasks not a list", "422 BACKUP_INVALID", (d) => ({ ...d, state: { ...d.state, tasks: "kaputt" } })],
    ["a person's rights null", "422 BACKUP_INVALID", (d) => ({ ...d, state: { ...d.state, users: d.state.users.map((u, i) => (i === 2 ? { ...u, permissions: null } : u)) } })],
    ["a right nobody knows", "422 BACKUP_INVALID", (d) => ({ ...d, state: { ...d.state, users: d.state.users.map((u) => ({ ...u, permissions: ["admin", "superpower"] })) } })],
    ["nobody left who holds admin", "422 BACKUP_INVALID", (d) => ({ ...d, state: { ...d.state, users: d.state.users.map((u) => ({ ...u, permissions: [] })) } })],
    ["a widget's settings out of range", "422 BACKUP_INVALID", (d) => {
      const layouts = d.state.layouts.map((layout) => ({
        ...layout,
        widgets: layout.widgets.map((w) => (w.widgetType === "weather.today-hourly" ? { ...w, settings: { ...w.settings, hours: 30 } } : w)),
      }));
      return { ...d, state: { ...d.state, layouts } };
    }],
    ["an event of a calendar that is not there", "422 BACKUP_INVALID", (d) => ({ ...d, state: { ...d.state, events: d.state.events.map((e) => ({ ...e, calendarId: "cal-weg" })) } })],
    ["another schema version", "422 BACKUP_INVALID", (d) => ({ ...d, state: { ...d.state, schemaVersion: 2 } })],
    ["Anna twice among the people", "422 BACKUP_INVALID", withState((state) => ({ users: [...state.users, state.users.find((u) => u.id === "user-anna")!] }))],
    ["one task id for two tasks", "422 BACKUP_INVALID", withState((state) => ({ tasks: state.tasks.map((t, i) => (i === 1 ? { ...t, id: state.tasks[0].id } : t)) }))],
    ["a widget id in two layouts", "422 BACKUP_INVALID", withState((state) => {
      const first = state.layouts[0].widgets[0];
      return { layouts: state.layouts.map((layout, i) => (i === 1 ? { ...layout, widgets: [...layout.widgets, { ...first, layoutId: layout.id }] } : layout)) };
    })],
    ["a task assigned to a ghost", "422 BACKUP_INVALID", firstOf("tasks", (t) => ({ ...t, assigneeId: "ghost", assigneeIds: ["ghost"] }))],
    ["a task made by a ghost", "422 BACKUP_INVALID", firstOf("tasks", (t) => ({ ...t, createdBy: "ghost" }))],
    ["a task of a template that is not there", "422 BACKUP_INVALID", firstOf("tasks", (t) => ({ ...t, templateId: "template-weg" }))],
    ["a calendar shared with a ghost", "422 BACKUP_INVALID", withState((state) => ({
      calendars: state.calendars.map((c, i) => (i === 0 ? { ...c, access: [{ id: "acc-x", calendarId: c.id, userId: "ghost", canView: true, canCreate: false, canEdit: false, canDelete: false }] } : c)),
    }))],
    ["a timetable version of a plan that is not there", "422 BACKUP_INVALID", firstOf("timetableVersions", (v) => ({ ...v, timetableId: "tt-weg" }))],
    ["a lesson of a version that is not there", "422 BACKUP_INVALID", firstOf("timetableEntries", (e) => ({ ...e, timetableVersionId: "ttv-weg" }))],
    ["a widget of another layout", "422 BACKUP_INVALID", widgetsChanged((w, layout) => (w.widgetType === "tasks.today" ? { ...w, layoutId: `${String(layout.id)}-x` } : w))],
    ["a timetable widget showing a plan that is not there", "422 BACKUP_INVALID", widgetsChanged((w) => (w.widgetType === "timetable.view" ? { ...w, settings: { ...w.settings, timetableId: "tt-weg" } } : w))],
    ["a personal dashboard of a ghost", "422 BACKUP_INVALID", withState((state) => ({
      layouts: state.layouts.map((layout) => ((layout.scope as { type: string }).type === "USER" ? { ...layout, scope: { type: "USER", userId: "ghost" } } : layout)),
    }))],
    ["a library loan of a connection that is not there", "422 BACKUP_INVALID", firstOf("libraryLoans", (l) => ({ ...l, accountId: "int-weg" }))],
    ["a file cut off in the middle", "422 BACKUP_UNREADABLE", (d) => JSON.stringify(d).slice(0, 500)],
    ["a JSON file that is no backup", "422 BACKUP_UNREADABLE", (d) => ({ ...d, kind: "something-else" })],
  ])("refuses %s, and changes nothing", async (_case, expected, damage) => {
    const filePath = await damagedBackup(damage);
    const before = { state: stateFile(), backups: await backups() };
    const reply = await family.as("anna", "POST", "/backup/restore", { filePath });
    expect(outcome(reply)).toBe(expected);
    expect(stateFile()).toBe(before.state);
    expect(await backups()).toEqual(before.backups);
    // The family's pages keep answering.
    for (const path of ["/tasks", "/system/diagnostics", "/dashboard/family", "/dashboard/users/user-ben"]) {
      expect((await family.as("anna", "GET", path)).status).toBe(200);
    }
  });

  it("names where a backup does not fit", async () => {
    const filePath = await damagedBackup((d) => ({ ...d, state: { ...d.state, tasks: "kaputt" } }));
    const reply = await family.as("anna", "POST", "/backup/restore", { filePath });
    expect((reply.body as { error: { details: Array<{ path: string }> } }).error.details).toEqual([expect.objectContaining({ path: "tasks" })]);
  });
});

describe("restoring a good backup", () => {
  it("keeps the replaced data as a backup, restores the rest, and records the restore beside the history", async () => {
    const good = ((await family.as("anna", "POST", "/backup")).body as { data: BackupFile }).data;
    expect((await family.as("anna", "DELETE", "/tasks/task-zimmer")).status).toBe(200);
    const listed = await backups();

    const reply = await family.as("anna", "POST", "/backup/restore", { filePath: good.filePath });
    expect(outcome(reply)).toBe(200);
    expect((await family.read<{ id: string }>("/tasks/task-zimmer")).id).toBe("task-zimmer");

    // The data the restore replaced is a backup of its own: without the deleted task.
    const after = await backups();
    expect(after).toHaveLength(listed.length + 1);
    const replaced = after.find((backup) => !listed.some((earlier) => earlier.fileName === backup.fileName))!;
    expect((reply.body as { data: { replacedDataBackup: string } }).data.replacedDataBackup).toBe(replaced.fileName);
    const kept = JSON.parse(readFileSync(replaced.filePath, "utf8")) as { state: { tasks: Array<{ id: string }> } };
    expect(kept.state.tasks.map((task) => task.id)).not.toContain("task-zimmer");

    // The audit log keeps what happened before the restore, and the restore itself.
    const log = await family.read<Array<{ action: string; actorUserId: string | null; entityId: string | null }>>("/audit-logs?limit=5");
    expect(log.slice(0, 2).map((entry) => [entry.action, entry.actorUserId])).toEqual([
      ["BACKUP_RESTORED", "user-anna"],
      ["TASK_CANCELLED", "user-anna"],
    ]);
    // Anna is still signed in.
    expect((await family.as("anna", "GET", "/backup")).status).toBe(200);
  });

  it("takes back a backup made after a connection and a calendar were deleted", async () => {
    expect((await family.as("anna", "DELETE", "/integrations/int-bibliothek")).status).toBe(200);
    const [calendar] = await family.read<Array<{ id: string }>>("/calendars");
    expect((await family.as("anna", "DELETE", `/calendars/${calendar.id}`)).status).toBe(200);
    const made = ((await family.as("anna", "POST", "/backup")).body as { data: BackupFile }).data;
    expect(outcome(await family.as("anna", "POST", "/backup/restore", { filePath: made.filePath }))).toBe(200);
  });

  it("is refused to a parent without the backup right", async () => {
    const [first] = await backups();
    expect(outcome(await family.as("jonas", "POST", "/backup/restore", { filePath: first.filePath }))).toBe("403 FORBIDDEN");
  });
});
