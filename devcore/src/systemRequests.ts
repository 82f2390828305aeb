// Requests the core hands to the supervisor as files in the runtime
// directory. They are written whole, so the supervisor never reads half of one.
import { randomUUID } from "node:crypto";
import { join } from "node:path";

import { writeJsonAtomic } from "./atomicFile.ts";

export interface ShutdownRequest {
  requestId: string;
  requestedAt: string;
  actorUserId: string;
  familyId: string;
  reason: string;
}

export interface ApplyUpdateRequest {
  mode: "inPlaceOverlay";
  archivePath: string;
  targetVersion: string;
  requestedAt: string;
  supervisorPid: number | null;
}

export function writeShutdownRequest(
  runtimeDir: string,
  actor: { userId: string; familyId: string },
  reason: string,
): ShutdownRequest {
  const request: ShutdownRequest = {
    requestId: randomUUID(),
    requestedAt: new Date().toISOString(),
    actorUserId: actor.userId,
    familyId: actor.familyId,
    reason,
  };
  writeJsonAtomic(join(runtimeDir, "shutdown-request.json"), request);
  return request;
}

export function writeApplyUpdateRequest(runtimeDir: string, archivePath: string, targetVersion: string): ApplyUpdateRequest {
  if (targetVersion.includes("/")) throw new Error(`invalid target version: ${targetVersion}`);
  const request: ApplyUpdateRequest = {
    mode: "inPlaceOverlay",
    archivePath,
    targetVersion,
    requestedAt: new Date().toISOString(),
    supervisorPid: null,
  };
  writeJsonAtomic(join(runtimeDir, "apply-update-request.json"), request);
  return request;
}
