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

interface InstallStatus {
  phase: "idle" | "downloading" | "staged" | "failed";
  phaseText: string | null;
  targetVersion: string | null;
  error: string | null;
  restartRequired: boolean;
}

const STAGING_DELAY_MS = 300;

export function registerUpdateRoutes(router: Router, app: App): void {
  let install: InstallStatus = { phase: "idle", phaseText: null, targetVersion: null, error: null, restartRequired: false };
  let stagedArchive: string | null = null;

  const manager = (ctx: RequestContext) => ctx.userWith("admin.update");

  router.get("/update/state", (ctx) => {
    manager(ctx);
    const offered = app.config.update;
    return data({
      configured: offered !== undefined,
      updateAvailable: offered !== undefined && offered.version !== app.options.version,
      currentVersion: app.options.version,
      latestVersion: offered?.version ?? null,
      restartRequired: install.restartRequired,
    });
  });

  router.post("/update/install", (ctx) => {
    manager(ctx);
    const offered = app.config.update;
    if (!offered) throw conflict("UPDATE_NOT_CONFIGURED", "No update source is configured");
    if (install.phase === "downloading" || install.phase === "staged") return data(install);
    install = { phase: "downloading", phaseText: "Update wird heruntergeladen", targetVersion: offered.version, error: null, restartRequired: false };
    setTimeout(() => {
      try {
        const dir = join(app.config.dataDir, "devcore-updates");
        mkdirSync(dir, { recursive: true });
        stagedArchive = join(dir, `update-${offered.version.replace(/[^0-9A-Za-z._-]/g, "_")}.zip`);
        copyFileSync(offered.archivePath, stagedArchive);
        install = { phase: "staged", phaseText: "Update bereitgestellt", targetVersion: offered.version, error: null, restartRequired: true };
      } catch (error) {
        install = { phase: "failed", phaseText: null, targetVersion: offered.version, error: `Update archive unavailable: ${(error as Error).message}`, restartRequired: false };
      }
    }, STAGING_DELAY_MS);
    return data(install);
  });

  router.get("/update/install-status", (ctx) => {
    manager(ctx);
    return data(install);
  });

  router.post("/update/restart", (ctx) => {
    const actor = manager(ctx);
    if (install.phase !== "staged" || stagedArchive === null || install.targetVersion === null) {
      throw conflict("UPDATE_NOT_STAGED", "No update is staged");
    }
    if (!app.config.supervised) throw supervisorMissing();
    try {
      writeApplyUpdateRequest(app.config.runtimeDir, stagedArchive, install.targetVersion);
    } catch (error) {
      throw new ApiError(409, "UPDATE_INVALID", (error as Error).message);
    }
    app.audit(actor, "RUNTIME_RESTART_REQUESTED", "SYSTEM", null, { reason: "update", targetVersion: install.targetVersion });
    return data({ requested: true, targetVersion: install.targetVersion });
  });
}
