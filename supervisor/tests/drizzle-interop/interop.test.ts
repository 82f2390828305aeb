import { execFileSync, spawnSync } from "node:child_process";
import { cpSync, existsSync, mkdtempSync, readdirSync, writeFileSync, readFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join, relative, resolve } from "node:path";

import Database from "better-sqlite3";
import { drizzle } from "drizzle-orm/better-sqlite3";
import { migrate } from "drizzle-orm/better-sqlite3/migrator";
import { describe, expect, it } from "vitest";

const here = import.meta.dirname;
const demoFolder = resolve(here, "../../../devcore/drizzle");
const runTool = process.env.TOVENA_MIGRATIONS_RUN_TOOL;

function scratch(name: string): string {
  return mkdtempSync(join(tmpdir(), `tovena-interop-${name}-`));
}

// The supervisor's migration run, alone, on one database file.
function runOurs(databasePath: string, migrationsFolder: string): void {
  if (!runTool) throw new Error("TOVENA_MIGRATIONS_RUN_TOOL is not set (run through ctest)");
  const root = scratch("run");
  execFileSync(runTool, [join(root, "data")], {
    env: {
      PATH: process.env.PATH,
      TOVENA_DATABASE_PATH: databasePath,
      TOVENA_MIGRATIONS_DIR: migrationsFolder,
      TOVENA_LOG_DIR: join(root, "logs"),
    },
    stdio: ["ignore", "ignore", "pipe"],
  });
}

function runDrizzle(databasePath: string, migrationsFolder: string): void {
  const sqlite = new Database(databasePath);
  try {
    migrate(drizzle(sqlite), { migrationsFolder });
  } finally {
    sqlite.close();
  }
}

type Row = Record<string, unknown>;

function inspect(databasePath: string): { bookkeeping: Row[]; schema: Row[] } {
  const sqlite = new Database(databasePath, { readonly: true });
  try {
    const bookkeeping = sqlite
      .prepare(
        `SELECT id, hash, created_at, typeof(created_at) AS created_at_type FROM "__drizzle_migrations" ORDER BY rowid`,
      )
      .all() as Row[];
    const schema = (
      sqlite.prepare("SELECT type, name, tbl_name, sql FROM sqlite_master ORDER BY type, name").all() as Row[]
    ).map((row) =>
      // The bookkeeping table's own statement differs only in its layout.
      row.name === "__drizzle_migrations" ? { ...row, sql: String(row.sql).replace(/\s+/g, " ") } : row,
    );
    return { bookkeeping, schema };
  } finally {
    sqlite.close();
  }
}

function withExtraMigration(): string {
  const folder = join(scratch("folder"), "drizzle");
  cpSync(demoFolder, folder, { recursive: true });
  const journalPath = join(folder, "meta", "_journal.json");
  const journal = JSON.parse(readFileSync(journalPath, "utf8"));
  const last = journal.entries[journal.entries.length - 1];
  journal.entries.push({ idx: last.idx + 1, version: "6", when: last.when + 1000, tag: "0003_profile_nicknames", breakpoints: true });
  writeFileSync(journalPath, JSON.stringify(journal, null, 2));
  writeFileSync(join(folder, "0003_profile_nicknames.sql"), "ALTER TABLE `profiles` ADD `nickname` text;");
  return folder;
}

describe("the demo migration folder", () => {
  it("is exactly what drizzle-kit generates from the schema", () => {
    const out = join(scratch("generate"), "drizzle");
    cpSync(demoFolder, out, { recursive: true });
    const before = readdirSync(out, { recursive: true }).sort();
    const generated = spawnSync("npx", ["drizzle-kit", "generate"], {
      cwd: here,
      // drizzle-kit takes the output folder relative to its configuration
      env: { ...process.env, DRIZZLE_OUT: relative(here, out) },
      encoding: "utf8",
    });
    expect(generated.status).toBe(0);
    expect(generated.stdout + generated.stderr).toContain("No schema changes");
    expect(readdirSync(out, { recursive: true }).sort()).toEqual(before);
  });
});

describe("the supervisor's runner next to drizzle-orm's migrator", () => {
  it("leaves the same bookkeeping rows and schema on an empty database", () => {
    const dir = scratch("same");
    runOurs(join(dir, "ours.db"), demoFolder);
    runDrizzle(join(dir, "theirs.db"), demoFolder);
    const ours = inspect(join(dir, "ours.db"));
    const theirs = inspect(join(dir, "theirs.db"));
    expect(ours.bookkeeping).toHaveLength(3);
    expect(ours.bookkeeping.every((row) => row.created_at_type === "integer" && row.id === null)).toBe(true);
    expect(ours.bookkeeping).toEqual(theirs.bookkeeping);
    expect(ours.schema).toEqual(theirs.schema);
  });

  it("hands drizzle-orm a database that is up to date", () => {
    const dir = scratch("up-to-date");
    const folder = withExtraMigration();
    runOurs(join(dir, "tovena.db"), demoFolder);
    runOurs(join(dir, "tovena.db"), folder);
    const before = inspect(join(dir, "tovena.db"));
    // Had drizzle-orm found anything pending, re-running its statements would fail.
    runDrizzle(join(dir, "tovena.db"), folder);
    expect(inspect(join(dir, "tovena.db"))).toEqual(before);
    expect(before.bookkeeping).toHaveLength(4);
  });

  it("finds nothing to do, and backs nothing up, on a database that drizzle-orm migrated", () => {
    const dir = scratch("theirs-first");
    const folder = withExtraMigration();
    runDrizzle(join(dir, "tovena.db"), folder);
    const before = inspect(join(dir, "tovena.db"));
    runOurs(join(dir, "tovena.db"), folder);
    expect(inspect(join(dir, "tovena.db"))).toEqual(before);
    expect(existsSync(join(dir, "backups"))).toBe(false);
  });
});
