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
import { parseState } from "../store/store.ts";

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

  router.post("/backup/restore", (ctx) => {
    const actor = manager(ctx);
    const filePath = (ctx.body as { filePath?: unknown } | undefined)?.filePath;
    const backup = listBackups(backupDir(app.config.dataDir)).find((candidate) => candidate.filePath === filePath);
    if (!backup) throw new ApiError(404, "BACKUP_NOT_FOUND", "No backup of this core has that path");
    let restored;
    try {
      const document = JSON.parse(readFileSync(backup.filePath, "utf8")) as { kind?: unknown; state?: unknown };
      if (document.kind !== "devcore-backup") throw new Error("not a backup");
      restored = parseState(JSON.stringify(document.state));
    } catch {
      throw new ApiError(422, "BACKUP_UNREADABLE", "The backup cannot be read");
    }
    // Whoever is signed in stays signed in, as long as the person exists in the restored data.
    restored.sessions = app.state.sessions.filter((session) => restored.users.some((user) => user.id === session.userId && user.active));
    app.store.replace(restored);
    const restorer = restored.users.find((user) => user.id === actor.id) ?? null;
    app.audit(restorer, "BACKUP_RESTORED", "SYSTEM", null, { fileName: backup.fileName });
    ctx.emit("backup.restored", { fileName: backup.fileName });
    return data({ restored: true, fileName: backup.fileName, restoredAt: app.now().toISOString() });
  });
}
