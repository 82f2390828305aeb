// What the core enforces: the session token on the rows that need one, the
// rights of the signed-in person, and the hardenings around verification,
// restore and the system actions.
import { existsSync } from "node:fs";
import { join } from "node:path";

import { afterAll, beforeAll, describe, expect, it } from "vitest";

import { call, signIn, startInProcess, type RunningCore } from "./support/inProcess.ts";

let core: RunningCore;
const t = { anna: "", jonas: "", ben: "", adminOnly: "" };

beforeAll(async () => {
  // No runtime directory: the core does not run under a supervisor.
  core = await startInProcess();
  t.anna = await signIn(core.base, "user-anna", "1234");
  t.jonas = await signIn(core.base, "user-jonas", "5678");
  t.ben = await signIn(core.base, "user-ben");
  const created = await call(core.base, "POST", "/api/v1/users", {
    token: t.anna,
    body: { displayName: "Oma", role: "PARENT", pin: "9876", permissions: ["admin"] },
  });
  t.adminOnly = await signIn(core.base, (created.body as { data: { id: string } }).data.id, "9876");
});

afterAll(() => core.close());

describe("session tokens", () => {
  it.each([
    ["GET", "/users"],
    ["POST", "/users"],
    ["GET", "/audit-logs"],
    ["GET", "/system-logs"],
    ["GET", "/vision/settings"],
    ["GET", "/integrations"],
    ["GET", "/system/diagnostics"],
    ["GET", "/backup"],
    ["POST", "/settings/shutdown"],
    ["GET", "/task-templates"],
    ["PATCH", "/tasks/task-zimmer"],
    ["POST", "/tasks/task-zimmer/complete"],
    ["POST", "/dashboard-layouts/edit", { type: "FAMILY" }],
    ["GET", "/timetables/tt-ben/export.csv"],
  ])("%s %s without a token is refused with the error record", async (method, path, body?: unknown) => {
    const reply = await call(core.base, method, `/api/v1${path}`, { body: body ?? (method === "GET" ? undefined : {}) });
    expect(reply.status).toBe(401);
    expect(reply.body).toEqual({ error: { code: "UNAUTHORIZED", message: expect.any(String), details: null } });
  });

  it("answers a guest on a row that takes a token if any, but not a dead token", async () => {
    expect((await call(core.base, "GET", "/api/v1/dashboard/family")).status).toBe(200);
    const dead = await call(core.base, "GET", "/api/v1/dashboard/family", { token: "not-a-session" });
    expect(dead).toMatchObject({ status: 401, body: { error: { code: "UNAUTHORIZED" } } });
  });

  it("ends a session at sign-out", async () => {
    const lena = await signIn(core.base, "user-lena");
    expect((await call(core.base, "DELETE", "/api/v1/auth/session", { token: lena })).status).toBe(200);
    expect((await call(core.base, "GET", "/api/v1/users", { token: lena })).status).toBe(401);
  });
});

describe("PIN sign-in", () => {
  it.each([
    ["a parent with a wrong PIN", { userId: "user-anna", pin: "4321" }],
    ["a parent without a PIN", { userId: "user-anna" }],
    ["an unknown person", { userId: "user-nobody", pin: "1234" }],
    ["a child with a wrong PIN given", { userId: "user-ben", pin: "0000" }],
  ])("refuses %s with a success reply", async (_name, body) => {
    const reply = await call(core.base, "POST", "/api/v1/auth/session/pin", { body });
    expect(reply).toEqual({ status: 200, headers: expect.anything(), body: { data: { authenticated: false, sessionToken: null, scope: null, role: null, userId: null } } });
  });

  it("records a failed parent sign-in in the audit log", async () => {
    const reply = await call(core.base, "GET", "/api/v1/audit-logs?action=PARENT_LOGIN_FAILED", { token: t.anna });
    expect((reply.body as { data: unknown[] }).data.length).toBeGreaterThan(0);
  });
});

describe("rights", () => {
  it.each([
    ["a child adding a person", "ben", "POST", "/users", { displayName: "X", role: "CHILD" }, "FORBIDDEN"],
    ["a child reading the audit log", "ben", "GET", "/audit-logs", undefined, "FORBIDDEN"],
    ["a child verifying a task", "ben", "POST", "/tasks/task-tisch/verify", {}, "FORBIDDEN"],
    ["a child completing another child's task", "ben", "POST", "/tasks/task-tisch/complete", undefined, "FORBIDDEN"],
    ["a child editing the family dashboard", "ben", "POST", "/dashboard-layouts/edit", { type: "FAMILY" }, "FORBIDDEN"],
    ["a parent without backup rights", "jonas", "GET", "/backup", undefined, "FORBIDDEN"],
    ["a parent without the restart right", "jonas", "POST", "/settings/restart", undefined, "RUNTIME_RESTART_PERMISSION_REQUIRED"],
    ["admin alone restarting", "adminOnly", "POST", "/settings/restart", undefined, "RUNTIME_RESTART_PERMISSION_REQUIRED"],
    ["admin alone shutting down", "adminOnly", "POST", "/settings/shutdown", { pin: "9876" }, "RUNTIME_SHUTDOWN_PERMISSION_REQUIRED"],
    ["a routine verified in someone else's name", "jonas", "POST", "/routines/any/verify", { userId: "user-anna" }, "FORBIDDEN"],
    ["a child verifying a routine in its own name", "ben", "POST", "/routines/any/verify", { userId: "user-ben" }, "FORBIDDEN"],
  ])("refuses %s", async (_name, who, method, path, body, code) => {
    const reply = await call(core.base, method, `/api/v1${path}`, { token: t[who as keyof typeof t], body });
    expect(reply.status).toBe(403);
    expect(reply.body).toMatchObject({ error: { code } });
  });

  it("lets a child complete their own task and a parent verify it", async () => {
    expect((await call(core.base, "POST", "/api/v1/tasks/task-zimmer/complete", { token: t.ben })).status).toBe(200);
    const verified = await call(core.base, "POST", "/api/v1/tasks/task-zimmer/verify", { token: t.jonas, body: { stars: 2 } });
    expect(verified.body).toMatchObject({ data: { status: "VERIFIED", verifiedBy: "user-jonas" } });
  });
});

describe("system actions", () => {
  it("refuses a shutdown with a wrong PIN, and any shutdown without a supervisor, writing no request", async () => {
    const wrong = await call(core.base, "POST", "/api/v1/settings/shutdown", { token: t.anna, body: { pin: "0000" } });
    expect(wrong).toMatchObject({ status: 403, body: { error: { code: "RUNTIME_SHUTDOWN_PIN_INVALID" } } });
    const alone = await call(core.base, "POST", "/api/v1/settings/shutdown", { token: t.anna, body: { pin: "1234" } });
    expect(alone).toMatchObject({ status: 503, body: { error: { code: "RUNTIME_SUPERVISOR_NOT_AVAILABLE" } } });
    expect((alone.body as { error: { message: string } }).error.message).toContain("RUNTIME_SUPERVISOR_NOT_AVAILABLE");
    expect(existsSync(join(core.config.runtimeDir, "shutdown-request.json"))).toBe(false);
  });

  it.each([
    ["the state file", () => join(core.config.dataDir, "devcore-state.json")],
    ["a backup's bare name", () => "devcore-backup-2024-01-01T00-00-00-000Z.json"],
    ["a path that climbs out of the backups", () => join(core.config.dataDir, "devcore-backups", "..", "devcore-state.json")],
  ])("restores only backups it listed, not %s", async (_name, path) => {
    const reply = await call(core.base, "POST", "/api/v1/backup/restore", { token: t.anna, body: { filePath: path() } });
    expect(reply).toMatchObject({ status: 404, body: { error: { code: "BACKUP_NOT_FOUND" } } });
  });

  it("refuses a second family set-up", async () => {
    const reply = await call(core.base, "POST", "/api/v1/setup/family", { body: { familyName: "X", parentDisplayName: "Y", parentPin: "1111" } });
    expect(reply).toMatchObject({ status: 409, body: { error: { code: "FAMILY_ALREADY_SET_UP" } } });
  });

  it("ends the sessions of a person who is deactivated", async () => {
    const users = await call(core.base, "GET", "/api/v1/users", { token: t.anna });
    const oma = (users.body as { data: Array<{ id: string; displayName: string }> }).data.find((u) => u.displayName === "Oma")!;
    expect((await call(core.base, "DELETE", `/api/v1/users/${oma.id}`, { token: t.anna })).status).toBe(200);
    expect((await call(core.base, "GET", "/api/v1/users", { token: t.adminOnly })).status).toBe(401);
  });

  it("answers a malformed body with the validator's issues", async () => {
    const reply = await call(core.base, "POST", "/api/v1/tasks", { token: t.jonas, body: { title: "", assigneeIds: [] } });
    expect(reply.status).toBe(400);
    expect(reply.body).toMatchObject({ error: { code: "VALIDATION_ERROR", details: expect.arrayContaining([expect.objectContaining({ path: "title" })]) } });
  });
});
