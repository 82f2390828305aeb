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
type StateDocument = Record<string, unknown> & {
  users: Array<Record<string, unknown>>;
  events: Array<Record<string, unknown>>;
  layouts: Array<{ widgets: Array<{ widgetType: string; settings: Record<string, unknown> }> }>;
};

const backups = () => family.read<BackupFile[]>("/backup");

/** A backup file beside the core's own, made from a fresh backup of the demo family and then damaged. */
let damagedCount = 0;
async function damagedBackup(damage: (document: { kind: unknown; state: StateDocument }) => string | object) {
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
  it.each<[string, string, (document: { kind: unknown; state: StateDocument }) => string | object]>([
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

  it("is refused to a parent without the backup right", async () => {
    const [first] = await backups();
    expect(outcome(await family.as("jonas", "POST", "/backup/restore", { filePath: first.filePath }))).toBe("403 FORBIDDEN");
  });
});
