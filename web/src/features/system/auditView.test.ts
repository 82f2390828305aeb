import { describe, expect, it } from "vitest";
import type { AuditLogEntry } from "../../contract";
import { auditSummary, searchAudit } from "./auditView";

const entry = (id: string, fields: Partial<AuditLogEntry>): AuditLogEntry => ({
  id,
  familyId: "f",
  actorUserId: "u",
  actorDisplayName: "Anna",
  action: "TASK_CREATED",
  entityType: "TASK",
  entityId: "task-1",
  metadata: {},
  createdAt: "2026-12-18T10:00:00Z",
  ...fields,
});

describe("audit summary", () => {
  it.each([
    [{ stars: 2, title: "Müll" }, "Müll · 2 Sterne"],
    [{ targetDisplayName: "Ben", title: "", widgetType: "notes.board" }, "Ben · notes.board"],
    [{ boardId: "b1", retried: 3, pinChanged: true, changedFields: ["name", "role"] }, "Board b1 · 3 Sync Jobs · PIN geändert · Felder: name, role"],
    [{ pinChanged: false, changedFields: [] }, "task-1"],
    [{ stars: "2" }, "task-1"],
    [{ changedFields: [{ name: "role" }, 2, null, "name", ""] }, "Felder: name"],
    [{ title: "Müll", changedFields: [{ name: "role" }, 2] }, "Müll"],
    [{ changedFields: "name" }, "task-1"],
  ])("%j → %s", (metadata, summary) => {
    expect(auditSummary(entry("a", { metadata }))).toBe(summary);
  });

  it("shows nothing without parts and without an entity id", () => {
    expect(auditSummary(entry("a", { entityId: null }))).toBe("");
  });
});

describe("audit search", () => {
  const entries = [
    entry("login", { action: "PARENT_LOGIN_FAILED", entityType: "USER" }),
    entry("pin", { action: "USER_UPDATED", entityType: "USER", metadata: { pinChanged: true } }),
    entry("system", { actorDisplayName: null, actorUserId: null, action: "BACKUP_CREATED", entityType: "SYSTEM" }),
    entry("task", {}),
  ];
  it.each([
    ["pin", ["login", "pin"]],
    ["  SYSTEM ", ["system"]],
    ["aufgabe", ["task"]],
    ["", ["login", "pin", "system", "task"]],
  ])("%j", (text, ids) => {
    expect(searchAudit(entries, text).map((e) => e.id)).toEqual(ids);
  });
});
