// The log records of the installation's log directory, page by page, and
// the areas of the audit log.
import { mkdirSync, mkdtempSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";

import { afterAll, beforeAll, describe, expect, it } from "vitest";

import { createCoreClient } from "../../web/src/api/index.js";
import { actionGroup } from "../src/routes/logs.ts";
import { call, signIn, startInProcess, type RunningCore } from "./support/inProcess.ts";

let core: RunningCore;
let token: string;
let logDir = "";

const addAuditEntries = async (count: number) => {
  expect((await call(core.base, "POST", "/__devcore/audit-entries", { body: { count } })).status).toBe(200);
};

const record = (component: string, severity: string, message: string, minute: number) =>
  JSON.stringify({
    component,
    fields: { minute },
    message,
    pid: 4242,
    runtimeInstanceId: "run-1",
    severity,
    stream: component === "supervisor" ? "file" : "stdout",
    timestamp: `2026-01-05T10:${String(minute).padStart(2, "0")}:00Z`,
  });

beforeAll(async () => {
  const logs = mkdtempSync(join(tmpdir(), "devcore-logs-"));
  logDir = logs;
  mkdirSync(logs, { recursive: true });
  writeFileSync(
    join(logs, "core.log.jsonl"),
    [record("core", "info", "core listening", 1), record("core", "debug", "cache warm", 2), '{"cut off', record("core", "error", "sync failed", 3)].join("\n") + "\n",
  );
  writeFileSync(join(logs, "supervisor.log.jsonl"), record("supervisor", "warn", "Core wird gestartet", 0) + "\n");
  writeFileSync(join(logs, "notes.txt"), "not a log\n");
  core = await startInProcess({ TOVENA_LOG_DIR: logs, DEVCORE_TEST_CONTROLS: "1" });
  token = await signIn(core.base, "user-anna", "1234");
});

afterAll(() => core.close());

describe("system logs", () => {
  it.each([
    [{}, ["sync failed", "core listening", "Core wird gestartet"]],
    [{ severity: "debug" as const }, ["cache warm"]],
    [{ component: ["supervisor" as const] }, ["Core wird gestartet"]],
    [{ query: "SYNC" }, ["sync failed"]],
    [{ from: "2026-01-05T10:01:00Z", to: "2026-01-05T10:02:00Z", severity: ["debug" as const, "info" as const] }, ["cache warm", "core listening"]],
  ])("serves the log directory's records for %j, newest first", async (query, messages) => {
    const page = await createCoreClient({ baseUrl: `${core.base}/api/v1` }).listSystemLogs(query, token);
    expect(page.data.map((entry) => entry.message)).toEqual(messages);
  });

  it("pages with a cursor until it is null", async () => {
    const client = createCoreClient({ baseUrl: `${core.base}/api/v1` });
    const first = await client.listSystemLogs({ limit: 2 }, token);
    expect(first.meta.count).toBe(3);
    expect(first.meta.nextCursor).not.toBeNull();
    const second = await client.listSystemLogs({ limit: 2, cursor: first.meta.nextCursor! }, token);
    expect(second.data.map((entry) => entry.message)).toEqual(["Core wird gestartet"]);
    expect(second.meta.nextCursor).toBeNull();
  });

  it("refuses a cursor it did not give out", async () => {
    const reply = await call(core.base, "GET", "/api/v1/system-logs?cursor=50", { token });
    expect(reply).toMatchObject({ status: 400, body: { error: { code: "VALIDATION_ERROR" } } });
  });
});

describe("pages while new records arrive", () => {
  const ids = (page: { data: Array<{ id: string }> }) => page.data.map((entry) => entry.id);

  it.each<[string, "/system-logs" | "/audit-logs", number, () => Promise<void>, () => Promise<void>]>([
    [
      "the log records, three newer lines written between the pages",
      "/system-logs",
      2,
      async () => undefined,
      async () => writeFileSync(join(logDir, "ui.log.jsonl"), [10, 11, 12].map((minute) => record("ui", "error", `neu ${minute}`, minute)).join("\n") + "\n"),
    ],
    [
      "the audit log, sixty entries made between the pages",
      "/audit-logs",
      50,
      () => addAuditEntries(120),
      () => addAuditEntries(60),
    ],
  ])("%s: no record twice, none skipped", async (_case, path, limit, before, between) => {
    await before();
    const list = async (query: string) => (await call(core.base, "GET", `/api/v1${path}?${query}`, { token })).body as { data: Array<{ id: string }>; meta: { nextCursor: string | null } };
    // The whole list as it stood before the new records came.
    const all = ids(await list(`limit=${path === "/audit-logs" ? 200 : 1000}`));
    const first = await list(`limit=${limit}`);
    await between();
    const second = await list(`limit=${limit}&cursor=${encodeURIComponent(first.meta.nextCursor!)}`);
    rmSync(join(logDir, "ui.log.jsonl"), { force: true });
    expect(ids(first)).toEqual(all.slice(0, limit));
    expect(ids(second)).toEqual(all.slice(limit, 2 * limit));
  });
});

describe("audit areas", () => {
  it.each([
    ["TASK_STARS_AWARDED", "TASKS"],
    ["PARENT_LOGIN_FAILED", "AUTH"],
    ["PASSKEY_REVOKED", "AUTH"],
    ["RUNTIME_SHUTDOWN_DENIED", "SYSTEM"],
    ["WIDGET_MOVED", "DASHBOARD"],
    ["CAMERA_CHANGED", "VISION"],
    ["INTEGRATION_DELETED", "SYNC"],
    ["USER_DEACTIVATED", "PEOPLE"],
  ] as const)("%s belongs to %s", (action, group) => {
    expect(actionGroup(action)).toBe(group);
  });
});
