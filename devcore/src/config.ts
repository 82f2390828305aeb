// What the supervisor hands the core through the environment, and the
// switches that let tests make it misbehave on purpose.
import { join } from "node:path";

const WEB_DIST = join(import.meta.dirname, "..", "..", "web", "dist");

export type PortMode = "preferred_with_fallback" | "fixed";

export interface CoreConfig {
  portMode: PortMode;
  port: number;
  readyFile?: string;
  runtimeDir: string;
  dataDir: string;
  /** The supervisor's log directory, whose records the core serves; unset outside an installation. */
  logDir?: string;
  /** Whether a supervisor reads the request files: it hands over the runtime directory. */
  supervised: boolean;
  /** The built web UI served under /f/<name>/. */
  webDist: string;
  /** An update the stand-in core offers: an archive already on disk and its version. */
  update?: { archivePath: string; version: string };
  testSwitches: TestSwitches;
}

export interface TestSwitches {
  readyDelayMs: number;
  unhealthyMs: number;
  exitAfterMs?: number;
  exitStatus: number;
  awkwardOutput: boolean;
  /** Reset, emitting events and the request log under /__devcore/. */
  testControls: boolean;
}

type Env = Record<string, string | undefined>;

function envValue(env: Env, key: string): string | undefined {
  return env[key] ?? (key.startsWith("TOVENA_") ? env[`PENDREL_${key.slice(7)}`] : undefined);
}

function whole(text: string | undefined, fallback: number): number {
  if (text === undefined || !/^\d+$/.test(text)) return fallback;
  return Number(text);
}

export function readConfig(env: Env = process.env, cwd = process.cwd()): CoreConfig {
  const mode = envValue(env, "TOVENA_PORT_MODE");
  const port = whole(envValue(env, "TOVENA_PORT"), 4317);
  const runtimeDir = envValue(env, "TOVENA_RUNTIME_DIR");
  const updateArchive = env.DEVCORE_UPDATE_ARCHIVE;
  const updateVersion = env.DEVCORE_UPDATE_VERSION;
  return {
    portMode: mode === "fixed" ? "fixed" : "preferred_with_fallback",
    port: port <= 65535 ? port : 4317,
    readyFile: envValue(env, "TOVENA_CORE_READY_FILE") || undefined,
    runtimeDir: runtimeDir || join(cwd, "runtime"),
    dataDir: envValue(env, "TOVENA_DATA_DIR") || join(cwd, "data"),
    logDir: envValue(env, "TOVENA_LOG_DIR") || undefined,
    supervised: Boolean(runtimeDir),
    webDist: env.DEVCORE_WEB_DIST || WEB_DIST,
    update: updateArchive && updateVersion ? { archivePath: updateArchive, version: updateVersion } : undefined,
    testSwitches: {
      readyDelayMs: whole(env.DEVCORE_READY_DELAY_MS, 0),
      unhealthyMs: whole(env.DEVCORE_UNHEALTHY_MS, 0),
      exitAfterMs: env.DEVCORE_EXIT_AFTER_MS === undefined ? undefined : whole(env.DEVCORE_EXIT_AFTER_MS, 0),
      exitStatus: whole(env.DEVCORE_EXIT_STATUS, 0),
      awkwardOutput: env.DEVCORE_AWKWARD_OUTPUT === "1",
      testControls: env.DEVCORE_TEST_CONTROLS === "1",
    },
  };
}
