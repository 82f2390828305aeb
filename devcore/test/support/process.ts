// Starts the stand-in core as its own process, the way the supervisor does,
// and waits for what it writes.
import { spawn, type ChildProcess } from "node:child_process";
import { existsSync, mkdtempSync, readFileSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";

const children: ChildProcess[] = [];

/** Kills every core started so far; for afterEach/afterAll. */
export function killCores(): void {
  for (const child of children.splice(0)) child.kill("SIGKILL");
}

export interface CoreProcess {
  dir: string;
  readyFile: string;
  child: ChildProcess;
  exited: Promise<number | null>;
  stdout: () => Buffer;
}

export function startCore(env: Record<string, string>, dir = mkdtempSync(join(tmpdir(), "devcore-"))): CoreProcess {
  const readyFile = join(dir, "core.ready.json");
  // A core started again in the same directory must not be taken as ready by its predecessor's file.
  rmSync(readyFile, { force: true });
  const child = spawn(process.execPath, ["--import", "tsx", "src/main.ts"], {
    cwd: join(import.meta.dirname, "..", ".."),
    env: { ...process.env, TOVENA_PORT: "0", TOVENA_CORE_READY_FILE: readyFile, TOVENA_RUNTIME_DIR: dir, TOVENA_DATA_DIR: join(dir, "data"), ...env },
    stdio: ["ignore", "pipe", "pipe"],
  });
  children.push(child);
  let stdout = Buffer.alloc(0);
  child.stdout!.on("data", (chunk: Buffer) => (stdout = Buffer.concat([stdout, chunk])));
  const exited = new Promise<number | null>((resolve) => child.on("exit", (code) => resolve(code)));
  return { dir, readyFile, child, exited, stdout: () => stdout };
}

/** Polls until the probe gives a value; the limit only ends a wait that would never end, as a core's start under load takes long. */
export async function until<T>(probe: () => T | undefined | Promise<T | undefined>, limitMs = 60_000): Promise<T> {
  const deadline = Date.now() + limitMs;
  for (;;) {
    const value = await probe();
    if (value !== undefined) return value;
    if (Date.now() > deadline) throw new Error("condition not met in time");
    await new Promise((r) => setTimeout(r, 25));
  }
}

export interface CoreReady {
  pid: number;
  httpUrl: string;
  wsUrl: string;
  port: number;
  version: string;
}

export function readyRecord(core: CoreProcess): Promise<CoreReady> {
  return until(() => (existsSync(core.readyFile) ? (JSON.parse(readFileSync(core.readyFile, "utf8")) as CoreReady) : undefined));
}
