// Backups of the family data as files in the data directory. A restore
// takes only a file this core listed itself, named by the exact path it
// gave out: no other file can be read through it.
import { readFileSync } from "node:fs";

import type { App } from "../app.ts";
import type { RequestContext } from "../http/context.ts";
import { ApiError } from "../http/errors.ts";
import { data } from "../http/reply.ts";
import type { Router } from "../http/router.ts";
import { backupDir, listBackups, writeBackup } from "../store/backups.ts";
import { checkState } from "../store/state.ts";

export function registerBackupRoutes(router: Router, app: App): void {
  const manager = (ctx: RequestContext) => ctx.userWith("admin.backup");

  router.get("/backup", (ctx) => {
    manager(ctx);
    return data(listBackups(backupDir(app.config.dataDir)));
  });

  router.post("/backup", (ctx) => {
    const actor = manager(ctx);
    const backup = writeBackup(app.config.dataDir, app.state, app.now());
    app.audit(actor, "BACKUP_CREATED", "SYSTEM", null, { fileName: backup.fileName });
    return data(backup);
  });

  /**
   * A restore replaces the family's data only with a backup that fits the
   * stored state as a whole (422 and nothing changed otherwise), and only
   * after the data it replaces has become a backup of its own. The audit
   * log is the installation's history, not family data: it stays, and the
   * restore is recorded in it.
   */
  router.post("/backup/restore", (ctx) => {
    const actor = manager(ctx);
    const filePath = (ctx.body as { filePath?: unknown } | undefined)?.filePath;
    const backup = listBackups(backupDir(app.config.dataDir)).find((candidate) => candidate.filePath === filePath);
    if (!backup) throw new ApiError(404, "BACKUP_NOT_FOUND", "No backup of this core has that path");
    let document: unknown;
    try {
      document = JSON.parse(readFileSync(backup.filePath, "utf8"));
    } catch {
      throw new ApiError(422, "BACKUP_UNREADABLE", "The backup cannot be read");
    }
    const { kind, state } = (typeof document === "object" && document !== null ? document : {}) as { kind?: unknown; state?: unknown };
    if (kind !== "devcore-backup") throw new ApiError(422, "BACKUP_UNREADABLE", "The file is not a backup");
    const checked = checkState(state);
    if ("issues" in checked) {
      throw new ApiError(422, "BACKUP_INVALID", "The backup does not fit the family's data and was not restored", checked.issues.slice(0, 20));
    }
    const restored = checked.state;
    const replaced = writeBackup(app.config.dataDir, app.state, app.now());
    // Whoever is signed in stays signed in, as long as the person exists in the restored data.
    restored.sessions = app.state.sessions.filter((session) => restored.users.some((user) => user.id === session.userId && user.active));
    restored.auditLogs = app.state.auditLogs;
    app.store.replace(restored);
    app.audit(actor, "BACKUP_RESTORED", "SYSTEM", null, { fileName: backup.fileName, replacedDataBackup: replaced.fileName });
    ctx.emit("backup.restored", { fileName: backup.fileName });
    return data({ restored: true, fileName: backup.fileName, restoredAt: app.now().toISOString(), replacedDataBackup: replaced.fileName });
  });
}
