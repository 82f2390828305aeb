// What the supervisor hands the core through the environment, and the
// switches that let tests make it misbehave on purpose.
import { join } from 'node:path';

export type PortMode = 'preferred_with_fallback' | 'fixed';

export interface CoreConfig {
  portMode: PortMode;
  port: number;
  readyFile?: string;
  runtimeDir: string;
  dataDir: string;
  testSwitches: TestSwitches;
}

export interface TestSwitches {
  readyDelayMs: number;
  unhealthyMs: number;
  exitAfterMs?: number;
  exitStatus: number;
  awkwardOutput: boolean;
}

type Env = Record<string, string | undefined>;

function envValue(env: Env, key: string): string | undefined {
  return env[key] ?? (key.startsWith('TOVENA_') ? env[`PENDREL_${key.slice(7)}`] : undefined);
}

function whole(text: string | undefined, fallback: number): number {
  if (text === undefined || !/^\d+$/.test(text)) return fallback;
  return Number(text);
}

export function readConfig(env: Env = process.env, cwd = process.cwd()): CoreConfig {
  const mode = envValue(env, 'TOVENA_PORT_MODE');
  const port = whole(envValue(env, 'TOVENA_PORT'), 4317);
  return {
    portMode: mode === 'fixed' ? 'fixed' : 'preferred_with_fallback',
    port: port <= 65535 ? port : 4317,
    readyFile: envValue(env, 'TOVENA_CORE_READY_FILE') || undefined,
    runtimeDir: envValue(env, 'TOVENA_RUNTIME_DIR') || join(cwd, 'runtime'),
    dataDir: envValue(env, 'TOVENA_DATA_DIR') || join(cwd, 'data'),
    testSwitches: {
      readyDelayMs: whole(env.DEVCORE_READY_DELAY_MS, 0),
      unhealthyMs: whole(env.DEVCORE_UNHEALTHY_MS, 0),
      exitAfterMs: env.DEVCORE_EXIT_AFTER_MS === undefined ? undefined : whole(env.DEVCORE_EXIT_AFTER_MS, 0),
      exitStatus: whole(env.DEVCORE_EXIT_STATUS, 0),
      awkwardOutput: env.DEVCORE_AWKWARD_OUTPUT === '1',
    },
  };
}
