// The test controls: present only behind their switch; reset, events and
// the request log with its secrets replaced.
import { afterAll, beforeAll, describe, expect, it } from "vitest";
import WebSocket from "ws";

import { EventEnvelope } from "../src/contract.ts";
import { call, signIn, startInProcess, type RunningCore } from "./support/inProcess.ts";
import { until } from "./support/process.ts";

let plain: RunningCore;
let controlled: RunningCore;

beforeAll(async () => {
  plain = await startInProcess();
  controlled = await startInProcess({ DEVCORE_TEST_CONTROLS: "1" });
});

afterAll(async () => {
  await plain.close();
  await controlled.close();
});

describe("test controls", () => {
  it.each([
    ["POST", "/__devcore/reset"],
    ["POST", "/__devcore/events"],
    ["GET", "/__devcore/requests"],
  ])("%s %s does not exist without the switch", async (method, path) => {
    expect((await call(plain.base, method, path, { body: method === "POST" ? { name: "x" } : undefined })).status).toBe(404);
  });

  it("pushes an emitted event to every listener", async () => {
    const socket = new WebSocket(`ws://127.0.0.1:${controlled.port}/ws`);
    const frames: string[] = [];
    socket.on("message", (data) => frames.push(String(data)));
    await new Promise((resolve) => socket.once("open", resolve));
    const payload = { gestures: [{ gesture: "ILOVEYOU" }] };
    await call(controlled.base, "POST", "/__devcore/events", { body: { name: "gesture.detected", payload } });
    const frame = await until(() => frames[0]);
    expect(EventEnvelope.parse(JSON.parse(frame))).toMatchObject({ name: "gesture.detected", familyId: "fam-berger", payload });
    socket.close();
  });

  it("logs the requests it received, with the person but without secrets", async () => {
    const token = await signIn(controlled.base, "user-anna", "1234");
    await call(controlled.base, "DELETE", "/api/v1/auth/session", { token });
    const log = (await call(controlled.base, "GET", "/__devcore/requests")).body as { data: Array<Record<string, unknown>> };
    const [login, logout] = log.data.slice(-2);
    expect(login).toMatchObject({ method: "POST", path: "/api/v1/auth/session/pin", status: 200, body: { userId: "user-anna", pin: "[redacted]" } });
    expect(logout).toMatchObject({ method: "DELETE", path: "/api/v1/auth/session", sessionUserId: "user-anna" });
    expect(JSON.stringify(log)).not.toContain(token);
  });

  it("starts over from the demo family, or from no family", async () => {
    await call(controlled.base, "POST", "/__devcore/reset", { body: { family: false } });
    expect((await call(controlled.base, "GET", "/api/v1/setup/status")).body).toEqual({ data: { hasFamily: false, family: null } });
    expect((await call(controlled.base, "GET", "/api/v1/profiles")).body).toEqual({ data: [], meta: { count: 0 } });
    await call(controlled.base, "POST", "/__devcore/reset", { body: {} });
    expect((await call(controlled.base, "GET", "/api/v1/setup/status")).body).toMatchObject({ data: { hasFamily: true } });
  });

  it("stages what the system pages show, each through the real API, and a reset takes it back", async () => {
    const token = await signIn(controlled.base, "user-anna", "1234");
    const get = async (path: string) => (await call(controlled.base, "GET", `/api/v1${path}`, { token })).body as { data: unknown; meta?: { nextCursor: string | null } };
    await call(controlled.base, "POST", "/__devcore/audit-entries", { body: { count: 60 } });
    const firstAudit = await get("/audit-logs?limit=50");
    expect((firstAudit.data as unknown[]).length).toBe(50);
    expect(firstAudit.meta?.nextCursor).toEqual(expect.any(String));

    await call(controlled.base, "POST", "/__devcore/system-logs", { body: { count: 250 } });
    const firstLogs = await get("/system-logs?limit=200");
    expect((firstLogs.data as unknown[]).length).toBe(200);
    expect(firstLogs.meta?.nextCursor).toEqual(expect.any(String));

    await call(controlled.base, "POST", "/__devcore/hardware", { body: { presence: { lastMotionArea: 0.347, motionActive: true } } });
    expect(await get("/vision/status")).toMatchObject({ data: { presence: { lastMotionArea: 0.347, motionActive: true, state: "IDLE" } } });

    await call(controlled.base, "POST", "/__devcore/update-offer", { body: { version: "9.9.9" } });
    expect(await get("/update/state")).toMatchObject({ data: { configured: true, updateAvailable: true, latestVersion: "9.9.9" } });

    await call(controlled.base, "POST", "/__devcore/reset", { body: {} });
    const freshToken = await signIn(controlled.base, "user-anna", "1234");
    const after = async (path: string) => (await call(controlled.base, "GET", `/api/v1${path}`, { token: freshToken })).body as { data: Record<string, unknown> };
    expect((await after("/vision/status")).data.presence).toMatchObject({ motionActive: false, lastMotionArea: null });
    expect((await after("/update/state")).data).toMatchObject({ configured: false });
  });

  it.each([
    ["/__devcore/audit-entries", { count: 0 }],
    ["/__devcore/system-logs", { count: "5" }],
    ["/__devcore/hardware", { presence: { lastMotionArea: 3 } }],
    ["/__devcore/update-offer", { version: "../x" }],
  ])("%s refuses %j with 400", async (path, body) => {
    expect((await call(controlled.base, "POST", path, { body })).status).toBe(400);
  });
});
