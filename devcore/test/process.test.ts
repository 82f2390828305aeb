import { mkdtempSync, readFileSync } from "node:fs";
import { createServer } from "node:net";
import { tmpdir } from "node:os";
import { join } from "node:path";

import { afterEach, describe, expect, it } from "vitest";

import { readConfig } from "../src/config.ts";
import { writeApplyUpdateRequest, writeShutdownRequest } from "../src/systemRequests.ts";
import { killCores, readyRecord, startCore } from "./support/process.ts";

afterEach(killCores);

describe("devcore process", () => {
  it("writes the ready record whole and answers health on the loopback address", async () => {
    const core = startCore({});
    const ready = await readyRecord(core);
    expect(Object.keys(ready)).toEqual(["pid", "httpUrl", "wsUrl", "port", "version"]);
    expect(ready.pid).toBe(core.child.pid);
    expect(ready.httpUrl).toBe(`http://127.0.0.1:${ready.port}`);
    const health = await fetch(`${ready.httpUrl}/api/v1/health`);
    expect(health.status).toBe(200);
    const firstLine = JSON.parse(core.stdout().toString("utf8").split("\n")[0]);
    expect(firstLine).toMatchObject({ level: "info", msg: "devcore listening" });
  });

  it("honours the test switches: late readiness, failing health, exit status", async () => {
    // Seconds apart: on a busy machine the first health check may come late, and a healthy answer must still come before the exit.
    const core = startCore({ DEVCORE_READY_DELAY_MS: "300", DEVCORE_UNHEALTHY_MS: "4000", DEVCORE_EXIT_AFTER_MS: "7000", DEVCORE_EXIT_STATUS: "7" });
    const started = Date.now();
    const ready = await readyRecord(core);
    expect(Date.now() - started).toBeGreaterThanOrEqual(250);
    const statuses: number[] = [];
    while (statuses.at(-1) !== 200) {
      statuses.push((await fetch(`${ready.httpUrl}/api/v1/health`)).status);
      await new Promise((r) => setTimeout(r, 100));
    }
    expect(statuses[0]).toBe(503);
    expect(await core.exited).toBe(7);
  });

  it("prints awkward output on request", async () => {
    const core = startCore({ DEVCORE_AWKWARD_OUTPUT: "1", DEVCORE_EXIT_AFTER_MS: "200" });
    await core.exited;
    const out = core.stdout();
    expect(out.includes(Buffer.from([0xff, 0xfe]))).toBe(true);
    expect(out.toString("latin1").split("\n").some((line) => line.length >= 2 * 1024 * 1024)).toBe(true);
  });

  it("falls back to another port when the preferred one is taken, unless fixed", async () => {
    const blocker = createServer();
    await new Promise<void>((r) => blocker.listen(0, "127.0.0.1", () => r()));
    const taken = (blocker.address() as { port: number }).port;
    try {
      const core = startCore({ TOVENA_PORT: String(taken) });
      const ready = await readyRecord(core);
      expect(ready.port).not.toBe(taken);
      const fixed = startCore({ TOVENA_PORT: String(taken), TOVENA_PORT_MODE: "fixed" });
      expect(await fixed.exited).not.toBe(0);
    } finally {
      blocker.close();
    }
  });
});

describe("configuration and request files", () => {
  it.each([
    [{}, { port: 4317, portMode: "preferred_with_fallback" }],
    [{ TOVENA_PORT: "43120", TOVENA_PORT_MODE: "fixed" }, { port: 43120, portMode: "fixed" }],
    [{ PENDREL_PORT: "5000" }, { port: 5000 }],
    [{ TOVENA_PORT: "abc" }, { port: 4317 }],
    [{ TOVENA_PORT: "70000" }, { port: 4317 }],
  ])("reads %j", (env, expected) => {
    expect(readConfig(env, "/x")).toMatchObject(expected);
  });

  it("writes the requests the supervisor reads", () => {
    const dir = mkdtempSync(join(tmpdir(), "devcore-req-"));
    writeShutdownRequest(dir, { userId: "u1", familyId: "f1" }, "Herunterfahren");
    const shutdown = JSON.parse(readFileSync(join(dir, "shutdown-request.json"), "utf8"));
    expect(Object.keys(shutdown)).toEqual(["requestId", "requestedAt", "actorUserId", "familyId", "reason"]);
    writeApplyUpdateRequest(dir, "/tmp/u.zip", "1.2.3");
    expect(JSON.parse(readFileSync(join(dir, "apply-update-request.json"), "utf8"))).toMatchObject({
      mode: "inPlaceOverlay",
      archivePath: "/tmp/u.zip",
      targetVersion: "1.2.3",
      supervisorPid: null,
    });
    expect(() => writeApplyUpdateRequest(dir, "/tmp/u.zip", "../x")).toThrow();
  });
});
