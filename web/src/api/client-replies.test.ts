// What the client hands its callers: the checked data of each reply form,
// the hand-checked free-form replies, and the failures that are not errors
// of the core.
import { ZodError } from "zod";
import { describe, expect, it } from "vitest";
import { sampleHealthReport, sampleProfile, sampleTask, sampleUser } from "../contract/testing/samples.js";
import { createCoreClient, type CoreClient } from "./client.js";
import { TovenaApiError } from "./errors.js";
import { type FakeReply, recordingFetch } from "./testing/recordingFetch.js";

function client(reply: FakeReply) {
  const fake = recordingFetch(reply);
  return { api: createCoreClient({ baseUrl: "http://core.test/api/v1", fetchImpl: fake.fetchImpl }), requests: fake.requests };
}

const health = sampleHealthReport();

describe("reply forms", () => {
  it("hands over the data of a data envelope, dropping unknown keys", async () => {
    const { api } = client({ body: { data: { ...sampleTask(), surprise: 1 } } });
    expect(await api.getTask("task-1")).toEqual(sampleTask());
  });

  it("fails with the validator's error when a required key is missing", async () => {
    const { stars: _stars, ...withoutStars } = sampleTask();
    const failure = await client({ body: { data: withoutStars } }).api.getTask("task-1").catch((e: unknown) => e);
    expect(failure).toBeInstanceOf(ZodError);
    expect(failure).not.toBeInstanceOf(TovenaApiError);
  });

  it("hands over the array of a list envelope and requires its meta", async () => {
    expect(await client({ body: { data: [sampleProfile()], meta: { count: 1 } } }).api.listProfiles()).toEqual([sampleProfile()]);
    await expect(client({ body: { data: [sampleProfile()] } }).api.listProfiles()).rejects.toBeInstanceOf(ZodError);
  });

  it("takes an array in a data envelope and ignores a meta beside it", async () => {
    const reply = { data: [sampleUser()], meta: { whatever: true } };
    expect(await client({ body: reply }).api.listUsers("t")).toEqual([sampleUser()]);
  });

  it("hands over a whole page, cursor included", async () => {
    const page = { data: [], meta: { count: 0, nextCursor: "c2" } };
    expect(await client({ body: page }).api.listAuditLogs({}, "t")).toEqual(page);
    await expect(client({ body: { data: [], meta: { count: 0 } } }).api.listAuditLogs({}, "t")).rejects.toBeInstanceOf(ZodError);
  });

  it("hands over the whole envelope of the sync jobs and of health", async () => {
    const jobs = { data: [], meta: { count: 0 } };
    expect(await client({ body: jobs }).api.listSyncJobs({}, "t")).toEqual(jobs);
    expect(await client({ body: { data: health } }).api.health()).toEqual({ data: health });
  });

  it("returns the CSV export as text", async () => {
    expect(await client({ text: "Tag;Stunde\nMontag;1\n" }).api.exportTimetableCsv("tt-1", undefined, "t")).toBe(
      "Tag;Stunde\nMontag;1\n",
    );
  });

  it.each<[string, (api: CoreClient) => Promise<unknown>]>([
    ["setKioskRoute", (api) => api.setKioskRoute("/")],
    ["logoutSession", (api) => api.logoutSession("t")],
    ["deleteTimetable", (api) => api.deleteTimetable("tt-1", "t")],
  ])("%s fails on a 204 without body and accepts any JSON", async (_name, call) => {
    await expect(call(client({ status: 204 }).api)).rejects.toBeInstanceOf(SyntaxError);
    await expect(call(client({ body: { data: null } }).api)).resolves.toBeUndefined();
  });

  it("fails with the parser's error on a success body that is not JSON", async () => {
    await expect(client({ text: "<html></html>" }).api.listProfiles()).rejects.toBeInstanceOf(SyntaxError);
  });

  it("passes a network failure through unchanged", async () => {
    const refused = new TypeError("fetch failed");
    const api = createCoreClient({ baseUrl: "http://core.test/api/v1", fetchImpl: () => Promise.reject(refused) });
    await expect(api.listProfiles()).rejects.toBe(refused);
  });
});

describe("hand-checked replies", () => {
  type Call = (api: CoreClient) => Promise<unknown>;
  const auth = { authUrl: "https://accounts.example/o", state: "s1", redirectUri: "http://127.0.0.1/cb" };
  const rows: Array<[string, Call, unknown, unknown, string]> = [
    ["removeFaceIdentities", (api) => api.removeFaceIdentities("u1", "t"), { removed: 2 }, { removed: "2" }, "TOVENA_FACE_REMOVE_INVALID"],
    ["googleCalendarAuthUrl", (api) => api.googleCalendarAuthUrl("r", undefined, "t"), auth, { ...auth, state: 1 }, "TOVENA_GOOGLE_AUTH_URL_INVALID"],
    ["googleCalendarOAuthStatus", (api) => api.googleCalendarOAuthStatus("s", "t"), { status: "PENDING", extra: 1 }, {}, "TOVENA_GOOGLE_OAUTH_STATUS_INVALID"],
    ["systemDiagnostics", (api) => api.systemDiagnostics("t"), { connectivity: "ONLINE" }, null, "TOVENA_DIAGNOSTICS_INVALID"],
    ["systemDiagnostics given an array", (api) => api.systemDiagnostics("t"), [], "x", "TOVENA_DIAGNOSTICS_INVALID"],
    ["listBackups", (api) => api.listBackups("t"), [{ fileName: "b1.json" }], {}, "TOVENA_BACKUPS_INVALID"],
    ["createBackup", (api) => api.createBackup("t"), { fileName: "b1.json" }, 1, "TOVENA_BACKUP_INVALID"],
    ["restoreBackup", (api) => api.restoreBackup("/b1.json", "t"), { restored: true }, true, "TOVENA_RESTORE_INVALID"],
    ["getUpdateState", (api) => api.getUpdateState("t"), { configured: false }, null, "TOVENA_UPDATE_STATE_INVALID"],
    ["startUpdateInstall", (api) => api.startUpdateInstall("t"), { phase: "downloading" }, "x", "TOVENA_UPDATE_INSTALL_INVALID"],
    ["getUpdateInstallStatus", (api) => api.getUpdateInstallStatus("t"), { phase: "idle" }, null, "TOVENA_UPDATE_STATUS_INVALID"],
    ["restartForUpdate", (api) => api.restartForUpdate("t"), { requested: true }, null, "TOVENA_UPDATE_RESTART_INVALID"],
    ["restartSystem", (api) => api.restartSystem("t"), { requested: true }, null, "TOVENA_RESTART_INVALID"],
    ["shutdownSystem", (api) => api.shutdownSystem("1234", "t"), { requested: true }, null, "TOVENA_SHUTDOWN_INVALID"],
    ["retryFailedSync", (api) => api.retryFailedSync("t"), { retried: 0 }, 0, "TOVENA_SYNC_RETRY_INVALID"],
  ];

  it.each(rows)("%s", async (_name, call, good, bad, message) => {
    expect(await call(client({ body: { data: good } }).api)).toEqual(good);
    const failure = await call(client({ body: { data: bad } }).api).catch((e: unknown) => e);
    expect(failure).toBeInstanceOf(Error);
    expect(failure).not.toBeInstanceOf(TovenaApiError);
    expect((failure as Error).message).toBe(message);
    // A body without any data member fails the same way.
    await expect(call(client({ body: {} }).api)).rejects.toThrow(message);
  });

  it("returns only the three fields of a Google connection", async () => {
    const reply = { accountId: "a1", externalAccountId: "x@example.org", displayName: "Anna", token: "secret" };
    const { api } = client({ body: { data: reply } });
    expect(await api.connectGoogleCalendar({ code: "c", redirectUri: "r" }, "t")).toEqual({
      accountId: "a1",
      externalAccountId: "x@example.org",
      displayName: "Anna",
    });
    await expect(client({ body: { data: { accountId: "a1" } } }).api.connectGoogleCalendar({ code: "c", redirectUri: "r" }, "t")).rejects.toThrow(
      "TOVENA_GOOGLE_CONNECT_INVALID",
    );
  });
});

describe("face threshold", () => {
  const identity = {
    id: "f1",
    familyId: "fam",
    userId: "u1",
    modelVersion: "m1",
    matchThreshold: 0.35,
    templateCount: 1,
    active: true,
    createdAt: "2024-03-04T07:30:00Z",
    updatedAt: "2024-03-04T07:30:00Z",
  };

  it.each([
    [0.3, false],
    [0.35, true],
    [0.92, true],
    [0.93, false],
  ])("%s is sent: %s", async (threshold, sent) => {
    const { api, requests } = client({ body: { data: { ...identity, matchThreshold: threshold } } });
    const result = api.updateFaceIdentityThreshold("f1", threshold, "t");
    if (sent) await expect(result).resolves.toMatchObject({ matchThreshold: threshold });
    else await expect(result).rejects.toBeInstanceOf(ZodError);
    expect(requests).toHaveLength(sent ? 1 : 0);
  });
});
