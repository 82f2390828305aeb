// The stand-in core for the browser tests: started on a free port with a
// data directory of its own and the test controls switched on.
import { spawn, type ChildProcess } from "node:child_process";
import { existsSync, mkdtempSync, readFileSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join, resolve } from "node:path";

const DEVCORE = resolve(import.meta.dirname, "..", "..", "devcore");
const START_PATIENCE_MS = 30_000;

export interface RunningCore {
  port: number;
  stop(): Promise<void>;
}

async function waitFor<T>(probe: () => T | undefined, what: string, child: ChildProcess): Promise<T> {
  const deadline = Date.now() + START_PATIENCE_MS;
  while (Date.now() < deadline) {
    const value = probe();
    if (value !== undefined) return value;
    if (child.exitCode !== null) throw new Error(`the stand-in core ended (status ${child.exitCode}) before ${what}`);
    await new Promise((done) => setTimeout(done, 50));
  }
  throw new Error(`the stand-in core did not get ${what} within ${START_PATIENCE_MS} ms`);
}

export async function startCore(webDist: string): Promise<RunningCore> {
  const dataDir = mkdtempSync(join(tmpdir(), "tovena-browser-core-"));
  const readyFile = join(dataDir, "core.ready.json");
  const output: string[] = [];
  // Node itself with tsx's loader, so that the one process we end is the core.
  const child = spawn(process.execPath, ["--import", "tsx", "src/main.ts"], {
    cwd: DEVCORE,
    env: {
      ...process.env,
      TOVENA_PORT_MODE: "fixed",
      TOVENA_PORT: "0",
      TOVENA_DATA_DIR: dataDir,
      TOVENA_CORE_READY_FILE: readyFile,
      TOVENA_RUNTIME_DIR: "",
      DEVCORE_WEB_DIST: webDist,
      DEVCORE_TEST_CONTROLS: "1",
    },
    stdio: ["ignore", "pipe", "pipe"],
  });
  child.stdout?.on("data", (chunk: Buffer) => output.push(chunk.toString()));
  child.stderr?.on("data", (chunk: Buffer) => output.push(chunk.toString()));
  let port: number;
  try {
    port = await waitFor(
      () => (existsSync(readyFile) ? (JSON.parse(readFileSync(readyFile, "utf8")) as { port: number }).port : undefined),
      "its ready file",
      child,
    );
  } catch (error) {
    child.kill("SIGKILL");
    rmSync(dataDir, { recursive: true, force: true });
    throw new Error(`${(error as Error).message}\n${output.join("")}`, { cause: error });
  }
  return {
    port,
    async stop() {
      if (child.exitCode === null) {
        const ended = new Promise((done) => child.once("exit", done));
        child.kill("SIGKILL");
        await ended;
      }
      rmSync(dataDir, { recursive: true, force: true });
    },
  };
}

export interface LoggedRequest {
  method: string;
  path: string;
  status: number;
  sessionUserId: string | null;
  body: unknown;
}

/** The test controls of a running stand-in core, seen from a test. */
export function coreControls(origin: string) {
  const control = async (method: string, path: string, body?: unknown) => {
    const response = await fetch(`${origin}/__devcore${path}`, {
      method,
      headers: { "content-type": "application/json" },
      body: body === undefined ? undefined : JSON.stringify(body),
    });
    if (!response.ok) throw new Error(`${method} ${path}: ${response.status} ${await response.text()}`);
    return ((await response.json()) as { data: unknown }).data;
  };
  return {
    reset: (options: { family?: boolean } = {}) => control("POST", "/reset", options),
    emit: (name: string, payload: unknown) => control("POST", "/events", { name, payload }),
    requests: async () => (await control("GET", "/requests")) as LoggedRequest[],
    /** A widget's status as the core reports it: "UNAVAILABLE" for a failing source, "STALE" for old data. */
    widgetStatus: (widgetId: string, status: string) => control("POST", `/widgets/${encodeURIComponent(widgetId)}/status`, { status }),
    /** With false the core sends the widget's data in a shape the contract refuses. */
    widgetRenderData: (widgetId: string, valid: boolean) =>
      control("POST", `/widgets/${encodeURIComponent(widgetId)}/render-data`, { valid }),
    /** The football service's quota left and today's first match forced live or finished. */
    football: (switches: { remaining?: number; matchStatus?: "LIVE" | "FINISHED" | null }) => control("POST", "/football", switches),
  };
}

/**
 * The core's API as another screen of the family would call it, signed in
 * with a person's PIN (Anna, the demo family's admin, unless named; an empty
 * PIN for a child without one): for a test that changes the data beside the page. A refused call fails the test
 * with the core's answer.
 */
export async function signedInApi(origin: string, userId = "user-anna", pin = "1234") {
  const call = async <T>(method: string, path: string, body: unknown, token?: string): Promise<T> => {
    const response = await fetch(`${origin}/api/v1${path}`, {
      method,
      headers: { "content-type": "application/json", ...(token ? { "x-session-token": token } : {}) },
      body: body === undefined ? undefined : JSON.stringify(body),
    });
    if (!response.ok) throw new Error(`${method} ${path}: ${response.status} ${await response.text()}`);
    return ((await response.json()) as { data: T }).data;
  };
  const { sessionToken } = await call<{ sessionToken: string }>("POST", "/auth/session/pin", pin ? { userId, pin } : { userId });
  /** The reply's record, typed as the caller knows it. */
  return <T = unknown>(method: string, path: string, body?: unknown) => call<T>(method, path, body, sessionToken);
}
