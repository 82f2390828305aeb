// Once for all browser tests: a fresh build of the web UI and the stand-in
// core serving it.
import { execFileSync } from "node:child_process";
import { mkdtempSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join, resolve } from "node:path";
import type { TestProject } from "vitest/node";
import { startCore } from "./core";

declare module "vitest" {
  export interface ProvidedContext {
    coreOrigin: string;
    webDist: string;
  }
}

export default async function setup(project: TestProject) {
  const root = resolve(import.meta.dirname, "..");
  const webDist = mkdtempSync(join(tmpdir(), "tovena-browser-dist-"));
  // A build of its own, outside the test process, whose NODE_ENV would make it a development build. It writes
  // only into its own directory, so Vite's lock must not fail it while another build of the project runs.
  const env = { ...process.env };
  delete env.NODE_ENV;
  execFileSync(join(root, "node_modules", ".bin", "vite"), ["build", "--bypass-lock", "--logLevel", "error", "--outDir", webDist, "--emptyOutDir"], {
    cwd: root,
    env,
    stdio: ["ignore", "ignore", "inherit"],
  });
  const core = await startCore(webDist);
  // "localhost", not the address: browsers refuse an IP address as a passkey's relying party.
  project.provide("coreOrigin", `http://localhost:${core.port}`);
  project.provide("webDist", webDist);
  return async () => {
    await core.stop();
    rmSync(webDist, { recursive: true, force: true });
  };
}
