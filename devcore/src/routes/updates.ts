// Updates through the core. The stand-in core offers the archive it was
// pointed at (DEVCORE_UPDATE_ARCHIVE, DEVCORE_UPDATE_VERSION): an install
// copies it into the data directory, and the restart hands it to the
// supervisor as an apply-update request.
import { copyFileSync, mkdirSync } from "node:fs";
import { join } from "node:path";

import type { App } from "../app.ts";
import type { RequestContext } from "../http/context.ts";
import { ApiError, conflict } from "../http/errors.ts";
import { data } from "../http/reply.ts";
import type { Router } from "../http/router.ts";
import { writeApplyUpdateRequest } from "../systemRequests.ts";
import { supervisorMissing } from "./system.ts";

const STAGING_DELAY_MS = 300;

export function registerUpdateRoutes(router: Router, app: App): void {
  const manager = (ctx: RequestContext) => ctx.userWith("admin.update");

  router.get("/update/state", (ctx) => {
    manager(ctx);
    const offered = app.updateOffer;
    return data({
      configured: offered !== undefined,
      updateAvailable: offered !== undefined && offered.version !== app.options.version,
      currentVersion: app.options.version,
      latestVersion: offered?.version ?? null,
      restartRequired: app.updateInstall.restartRequired,
    });
  });

  router.post("/update/install", (ctx) => {
    manager(ctx);
    const offered = app.updateOffer;
    if (!offered) throw conflict("UPDATE_NOT_CONFIGURED", "No update source is configured");
    if (app.updateInstall.phase === "downloading" || app.updateInstall.phase === "staged") return data(app.updateInstall);
    app.updateInstall = { phase: "downloading", phaseText: "Update wird heruntergeladen", targetVersion: offered.version, error: null, restartRequired: false };
    setTimeout(() => {
      try {
        const dir = join(app.config.dataDir, "devcore-updates");
        mkdirSync(dir, { recursive: true });
        app.stagedArchive = join(dir, `update-${offered.version.replace(/[^0-9A-Za-z._-]/g, "_")}.zip`);
        copyFileSync(offered.archivePath, app.stagedArchive);
        app.updateInstall = { phase: "staged", phaseText: "Update bereitgestellt", targetVersion: offered.version, error: null, restartRequired: true };
      } catch (error) {
        app.updateInstall = { phase: "failed", phaseText: null, targetVersion: offered.version, error: `Update archive unavailable: ${(error as Error).message}`, restartRequired: false };
      }
    }, STAGING_DELAY_MS);
    return data(app.updateInstall);
  });

  router.get("/update/install-status", (ctx) => {
    manager(ctx);
    return data(app.updateInstall);
  });

  router.post("/update/restart", (ctx) => {
    const actor = manager(ctx);
    if (app.updateInstall.phase !== "staged" || app.stagedArchive === null || app.updateInstall.targetVersion === null) {
      throw conflict("UPDATE_NOT_STAGED", "No update is staged");
    }
    if (!app.config.supervised) throw supervisorMissing();
    try {
      writeApplyUpdateRequest(app.config.runtimeDir, app.stagedArchive, app.updateInstall.targetVersion);
    } catch (error) {
      throw new ApiError(409, "UPDATE_INVALID", (error as Error).message);
    }
    app.audit(actor, "RUNTIME_RESTART_REQUESTED", "SYSTEM", null, { reason: "update", targetVersion: app.updateInstall.targetVersion });
    return data({ requested: true, targetVersion: app.updateInstall.targetVersion });
  });
}
