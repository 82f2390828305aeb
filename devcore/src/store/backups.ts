// Backups of the family data: whole state documents in the data directory.
import { existsSync, readdirSync, statSync } from "node:fs";
import { join } from "node:path";

import { writeJsonAtomic } from "../atomicFile.ts";
import type { State } from "./state.ts";

const NAME = /^devcore-backup-[0-9TZ-]+\.json$/;

export interface BackupFile {
  fileName: string;
  filePath: string;
  createdAt: string;
}

export function backupDir(dataDir: string): string {
  return join(dataDir, "devcore-backups");
}

export function listBackups(dir: string): BackupFile[] {
  if (!existsSync(dir)) return [];
  return readdirSync(dir)
    .filter((name) => NAME.test(name))
    .map((fileName) => {
      const filePath = join(dir, fileName);
      return { fileName, filePath, createdAt: statSync(filePath).mtime.toISOString() };
    })
    .sort((a, b) => b.fileName.localeCompare(a.fileName));
}

/** Writes a backup of everything but the open sessions. */
export function writeBackup(dataDir: string, state: State, now: Date): BackupFile {
  const fileName = `devcore-backup-${now.toISOString().replace(/[:.]/g, "-")}.json`;
  const filePath = join(backupDir(dataDir), fileName);
  writeJsonAtomic(filePath, { kind: "devcore-backup", createdAt: now.toISOString(), state: { ...state, sessions: [] } });
  return { fileName, filePath, createdAt: now.toISOString() };
}

