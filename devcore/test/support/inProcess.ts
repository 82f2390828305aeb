// The stand-in core inside the test process, on a free loopback port, with
// its data in a temporary directory.
import { mkdtempSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";

import { readConfig, type CoreConfig } from "../../src/config.ts";
import { listen } from "../../src/listen.ts";
import { demoFamily } from "../../src/seed/demoFamily.ts";
import { createCoreServer, type CoreServer } from "../../src/server.ts";

export interface RunningCore extends CoreServer {
  base: string;
  port: number;
  config: CoreConfig;
  close: () => Promise<void>;
}

export async function startInProcess(env: Record<string, string> = {}, dir = mkdtempSync(join(tmpdir(), "devcore-"))): Promise<RunningCore> {
  const config = readConfig({ TOVENA_DATA_DIR: join(dir, "data"), ...env }, dir);
  const core = createCoreServer({ version: "test", config, seed: () => demoFamily() });
  const port = await listen(core.server, "fixed", 0);
  const close = () =>
    new Promise<void>((resolve) => {
      core.server.closeAllConnections();
      core.server.close(() => resolve());
    });
  return { ...core, base: `http://127.0.0.1:${port}`, port, config, close };
}

export async function signIn(base: string, userId: string, pin?: string): Promise<string> {
  const response = await fetch(`${base}/api/v1/auth/session/pin`, {
    method: "POST",
    headers: { "content-type": "application/json" },
    body: JSON.stringify({ userId, pin }),
  });
  const { data } = (await response.json()) as { data: { sessionToken: string | null } };
  if (!data.sessionToken) throw new Error(`sign-in of ${userId} refused`);
  return data.sessionToken;
}

export async function call(base: string, method: string, path: string, options: { token?: string; body?: unknown; headers?: Record<string, string> } = {}) {
  const response = await fetch(`${base}${path}`, {
    method,
    headers: {
      "content-type": "application/json",
      ...(options.token === undefined ? {} : { "x-session-token": options.token }),
      ...options.headers,
    },
    body: options.body === undefined ? undefined : JSON.stringify(options.body),
  });
  const text = await response.text();
  let body: unknown = text;
  try {
    body = JSON.parse(text);
  } catch {
    // Not every answer is JSON: pages and CSV.
  }
  return { status: response.status, headers: response.headers, body };
}
