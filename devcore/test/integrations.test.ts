// The external connections of the stand-in core: the failures the connection
// forms must be able to show can all be staged here.
import { afterAll, beforeAll, describe, expect, it } from "vitest";

import { Integration } from "../src/contract.ts";
import { call, signIn, startInProcess, type RunningCore } from "./support/inProcess.ts";

let core: RunningCore;
let token = "";

beforeAll(async () => {
  core = await startInProcess();
  token = await signIn(core.base, "user-anna", "1234");
});

afterAll(() => core.close());

const api = (method: string, path: string, body?: unknown) => call(core.base, method, `/api/v1${path}`, { token, body });
const errorOf = (reply: { body: unknown }) => (reply.body as { error: { code: string; message: string } }).error;
const dataOf = <T>(reply: { body: unknown }) => (reply.body as { data: T }).data;

describe("creating and changing a connection", () => {
  it.each([
    ["a WebUntis account without password or key", "webuntis", { name: "A", schoolUrl: "https://x.example", school: "x", username: "u" }, 400, "WEBUNTIS_PASSWORD_REQUIRED"],
    ["a library card without password", "lmscloud", { name: "B", portalUrl: "https://x.example", login: "1" }, 400, "LMSCLOUD_PASSWORD_REQUIRED"],
    ["a canteen account without password", "pca_kantine", { name: "C", schoolNumber: "1", username: "u" }, 400, "PCA_KANTINE_PASSWORD_REQUIRED"],
    ["a second WebUntis connection of the same name", "webuntis", { name: " grundschule am park ", schoolUrl: "https://x.example", school: "x", username: "u", password: "p" }, 409, "INTEGRATION_NAME_TAKEN"],
    ["a canteen account with neither school number nor portal", "pca_kantine", { name: "D", username: "u", password: "p" }, 400, "VALIDATION_ERROR"],
  ])("refuses %s", async (_case, type, config, status, code) => {
    const reply = await api("POST", "/integrations", { type, config });
    expect(reply.status).toBe(status);
    expect(errorOf(reply)).toMatchObject({ code });
    if (code !== "VALIDATION_ERROR") expect(errorOf(reply).message).toContain(code);
  });

  it("allows the same name for another type, and a WebUntis account with only a mobile key", async () => {
    const library = await api("POST", "/integrations", {
      type: "lmscloud",
      config: { name: "Grundschule am Park", portalUrl: "https://x.example", login: "1", password: "p" },
    });
    expect(library.status).toBe(200);
    const keyOnly = await api("POST", "/integrations", {
      type: "webuntis",
      config: { name: "Nur Schlüssel", schoolUrl: "https://x.example", school: "x", username: "u", mobileKey: "ABCDEFGH12" },
    });
    expect(dataOf<Integration>(keyOnly)).toMatchObject({ hasPassword: false, hasMobileKey: true, status: "UNTESTED" });
  });

  it("keeps a stored password when a change sends none, and refuses a rename onto a taken name", async () => {
    const kept = await api("PATCH", "/integrations/int-bibliothek", {
      name: "Stadtbibliothek",
      config: { name: "Stadtbibliothek", portalUrl: "https://stadtbibliothek.example", login: "12345678" },
    });
    expect(dataOf<Integration>(kept)).toMatchObject({ name: "Stadtbibliothek", hasPassword: true });
    const taken = await api("PATCH", "/integrations/int-webuntis-neu", { name: "Grundschule am Park" });
    expect(errorOf(taken).code).toBe("INTEGRATION_NAME_TAKEN");
  });
});

describe("testing a connection", () => {
  it("fails for the user name 'fail' and marks the connection as failed", async () => {
    const created = dataOf<Integration>(
      await api("POST", "/integrations", {
        type: "lmscloud",
        config: { name: "Kaputt", portalUrl: "https://x.example", login: "fail", password: "p" },
      }),
    );
    const result = await api("POST", `/integrations/${created.id}/test`);
    expect(dataOf(result)).toEqual({ ok: false, loanCount: 0, error: "LMSCLOUD_LOGIN_FAILED" });
    const listed = dataOf<Integration[]>(await api("GET", "/integrations")).find((entry) => entry.id === created.id);
    expect(listed).toMatchObject({ status: "ERROR", lastError: "LMSCLOUD_LOGIN_FAILED" });
  });

  it("the demo has a connection of every state", async () => {
    const states = dataOf<Integration[]>(await api("GET", "/integrations")).map((entry) => entry.status);
    expect(new Set(states)).toEqual(new Set(["OK", "ERROR", "UNTESTED"]));
  });
});

describe("canteen client id", () => {
  it.each([
    ["4711", 200, null],
    ["0", 404, "PCA_KANTINE_CLIENT_ID_LOOKUP_FAILED"],
    ["Schule 12", 404, "PCA_KANTINE_CLIENT_ID_LOOKUP_FAILED"],
  ])("school number %j: %i", async (schoolNumber, status, code) => {
    const reply = await api("POST", "/integrations/pca-kantine/client-id", { schoolNumber });
    expect(reply.status).toBe(status);
    if (code) expect(errorOf(reply)).toMatchObject({ code, message: code });
  });
});
