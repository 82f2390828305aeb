// The installation's log records and the audit log, page by page, newest
// first. The cursor names the last record of a page (its time and id), so
// records that arrive meanwhile never shift a page: the next page starts
// right after that record, wherever it now stands.
import { existsSync, readdirSync, readFileSync } from "node:fs";
import { join } from "node:path";

import type { App } from "../app.ts";
import { AuditLogQuery, SystemLogEntry, SystemLogQuery, type AuditAction, type AuditActionGroup } from "../contract.ts";
import { ApiError } from "../http/errors.ts";
import { page } from "../http/reply.ts";
import type { Router } from "../http/router.ts";

const DEFAULT_SEVERITIES = ["info", "warn", "error"];

// The area of an action, for the audit page's filter.
const GROUP_PREFIXES: Array<[string, AuditActionGroup]> = [
  ["TASK_", "TASKS"],
  ["ROUTINE_", "ROUTINES"],
  ["CALENDAR_", "CALENDAR"],
  ["TIMETABLE_", "TIMETABLES"],
  ["USER_", "PEOPLE"],
  ["BACKUP_", "SYSTEM"],
  ["RUNTIME_", "SYSTEM"],
  ["INTEGRATION_", "SYNC"],
  ["SYNC_", "SYNC"],
  ["PARENT_", "AUTH"],
  ["PASSKEY_", "AUTH"],
  ["DASHBOARD_", "DASHBOARD"],
  ["WIDGET_", "DASHBOARD"],
  ["NOTE_", "NOTES"],
  ["FACE_", "VISION"],
  ["VISION_", "VISION"],
  ["CAMERA_", "VISION"],
];

export function actionGroup(action: AuditAction): AuditActionGroup {
  return GROUP_PREFIXES.find(([prefix]) => action.startsWith(prefix))?.[1] ?? "SYSTEM";
}

/** Every record of the log directory's JSON Lines files that fits the contract. */
function readLogDir(dir: string) {
  if (!existsSync(dir)) return [];
  const records = [];
  for (const file of readdirSync(dir).filter((name) => name.endsWith(".jsonl")).sort()) {
    const lines = readFileSync(join(dir, file), "utf8").split("\n");
    for (let i = 0; i < lines.length; i++) {
      if (lines[i].trim() === "") continue;
      try {
        const parsed = SystemLogEntry.safeParse({ ...JSON.parse(lines[i]), id: `${file}:${i + 1}` });
        if (parsed.success) records.push(parsed.data);
      } catch {
        // A line cut by a rotation or a crash is skipped.
      }
    }
  }
  return records;
}

interface PageMark {
  at: string;
  id: string;
}

const markText = (mark: PageMark) => Buffer.from(JSON.stringify({ at: mark.at, id: mark.id })).toString("base64url");

function readMark(cursor: string): PageMark {
  try {
    const mark = JSON.parse(Buffer.from(cursor, "base64url").toString("utf8")) as Partial<PageMark>;
    if (typeof mark.at === "string" && typeof mark.id === "string" && !Number.isNaN(Date.parse(mark.at))) return { at: mark.at, id: mark.id };
  } catch {
    // Told below.
  }
  throw new ApiError(400, "VALIDATION_ERROR", "Request validation failed", [{ path: "cursor", message: "Not a cursor of this list" }]);
}

/**
 * The page after the record a cursor names, in a list ordered newest first.
 * A record that is gone meanwhile (rotated or trimmed away) is stood in for
 * by its time: the page starts with the first record older than it.
 */
function pageAfter<T>(items: T[], cursor: string | undefined, limit: number, markOf: (item: T) => PageMark) {
  let start = 0;
  if (cursor !== undefined) {
    const mark = readMark(cursor);
    const at = items.findIndex((item) => markOf(item).id === mark.id);
    const older = items.findIndex((item) => Date.parse(markOf(item).at) < Date.parse(mark.at));
    start = at >= 0 ? at + 1 : older >= 0 ? older : items.length;
  }
  const shown = items.slice(start, start + limit);
  const more = start + limit < items.length && shown.length > 0;
  return page(shown, items.length, more ? markText(markOf(shown[shown.length - 1])) : null);
}

export function registerLogRoutes(router: Router, app: App): void {
  router.get("/system-logs", (ctx) => {
    ctx.userWith("admin.systemLogs");
    const query = ctx.queryInput(SystemLogQuery);
    const components = query.component === undefined ? undefined : [query.component].flat();
    const severities = query.severity === undefined ? DEFAULT_SEVERITIES : [query.severity].flat();
    const text = query.query?.toLocaleLowerCase("de");
    const source = app.config.logDir ? readLogDir(app.config.logDir) : app.state.systemLogs;
    const records = source
      .filter((r) => (components === undefined || components.includes(r.component)) && severities.includes(r.severity))
      .filter((r) => (query.from === undefined || Date.parse(r.timestamp) >= Date.parse(query.from)) && (query.to === undefined || Date.parse(r.timestamp) <= Date.parse(query.to)))
      .filter((r) => text === undefined || `${r.message} ${JSON.stringify(r.fields)}`.toLocaleLowerCase("de").includes(text))
      .map((entry, index) => ({ entry, index }))
      // Newest first; within one millisecond the later line is the newer.
      .sort((a, b) => Date.parse(b.entry.timestamp) - Date.parse(a.entry.timestamp) || b.index - a.index)
      .map(({ entry }) => entry);
    return pageAfter(records, query.cursor, query.limit ?? 200, (record) => ({ at: record.timestamp, id: record.id }));
  });

  router.get("/audit-logs", (ctx) => {
    ctx.userWith("admin.audit");
    const query = ctx.queryInput(AuditLogQuery);
    // "SYSTEM" names the entries without a person.
    const actor = query.actorUserId === "SYSTEM" ? null : query.actorUserId;
    const entries = app.state.auditLogs
      .filter((e) => query.actorUserId === undefined || e.actorUserId === actor)
      .filter((e) => (query.entityType === undefined || e.entityType === query.entityType) && (query.action === undefined || e.action === query.action))
      .filter((e) => query.actionGroup === undefined || actionGroup(e.action) === query.actionGroup)
      .filter((e) => (query.from === undefined || Date.parse(e.createdAt) >= Date.parse(query.from)) && (query.to === undefined || Date.parse(e.createdAt) <= Date.parse(query.to)));
    return pageAfter(entries, query.cursor, query.limit ?? 50, (entry) => ({ at: entry.createdAt, id: entry.id }));
  });
}
