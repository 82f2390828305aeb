// Managing people without a way to more rights: grants, PINs of others, the
// last admin, deleted people, own passkeys, and the enrolment's rejections.
import { afterEach, beforeEach, describe, expect, it } from "vitest";

import { call, signIn, startInProcess, type RunningCore } from "./support/inProcess.ts";

let core: RunningCore;
const t = { anna: "", manager: "", pinChanger: "" };
let managerId = "";

type Reply = Awaited<ReturnType<typeof call>>;
const dataOf = <T>(reply: Reply) => (reply.body as { data: T }).data;
const api = (method: string, path: string, token: string, body?: unknown) => call(core.base, method, `/api/v1${path}`, { token, body });

async function createParent(displayName: string, permissions: string[], pin: string) {
  const created = await api("POST", "/users", t.anna, { displayName, role: "PARENT", pin, permissions });
  expect(created.status).toBe(200);
  const id = dataOf<{ id: string }>(created).id;
  return { id, token: await signIn(core.base, id, pin) };
}

// A fresh family for every case: the cases delete people and take rights.
beforeEach(async () => {
  core = await startInProcess();
  t.anna = await signIn(core.base, "user-anna", "1234");
  const manager = await createParent("Verwalter", ["admin.users.manage"], "2468");
  managerId = manager.id;
  t.manager = manager.token;
  t.pinChanger = (await createParent("Pinner", ["profile.pin.change"], "1357")).token;
});
afterEach(() => core.close());

describe("granting rights", () => {
  it.each([
    ["a new admin", "POST", "/users", { displayName: "Neu", role: "PARENT", pin: "1111", permissions: ["admin"] }],
    ["a new person with a key the manager lacks", "POST", "/users", { displayName: "Neu", role: "CHILD", permissions: ["task.verify"] }],
    ["giving Ben admin", "PATCH", "/users/user-ben", { permissions: ["task.complete", "task.claim", "task.createSelf", "dashboard.editOwn", "admin"] }],
    ["taking a key the manager lacks from Ben", "PATCH", "/users/user-ben", { permissions: ["task.complete"] }],
    ["giving the manager more rights", "PATCH", "/users/MANAGER", { permissions: ["admin.users.manage", "admin.backup"] }],
  ])("refuses the manager %s", async (_name, method, path, body) => {
    const reply = await api(method, path.replace("MANAGER", managerId), t.manager, body);
    expect(reply).toMatchObject({ status: 403, body: { error: { code: "FORBIDDEN" } } });
  });

  it("lets the manager grant what they hold, and change names and looks", async () => {
    const created = await api("POST", "/users", t.manager, { displayName: "Oma", role: "CHILD", permissions: ["admin.users.manage"] });
    expect(created.status).toBe(200);
    const renamed = await api("PATCH", "/users/user-ben", t.manager, { displayName: "Benjamin", color: "#16a34a" });
    expect(dataOf<{ displayName: string }>(renamed).displayName).toBe("Benjamin");
    // Ben's rights sent back unchanged are no grant at all.
    const same = await api("PATCH", "/users/user-ben", t.manager, { permissions: ["task.complete", "task.claim", "task.createSelf", "dashboard.editOwn"] });
    expect(same.status).toBe(200);
  });

  it("lets an admin grant every key, the by-name system keys included", async () => {
    const reply = await api("PATCH", "/users/user-jonas", t.anna, { permissions: ["admin.runtimeRestart", "admin.backup"] });
    expect(dataOf<{ permissions: string[] }>(reply).permissions).toEqual(["admin.runtimeRestart", "admin.backup"]);
  });

  it("refuses another person's looks to somebody who may only change their own", async () => {
    const jonas = await signIn(core.base, "user-jonas", "5678");
    expect((await api("PATCH", "/users/user-ben", jonas, { color: "#dc2626" })).status).toBe(403);
    expect((await api("PATCH", "/users/user-jonas", jonas, { color: "#dc2626" })).status).toBe(200);
  });
});

describe("PINs of others", () => {
  it.each([
    ["the PIN-change right alone, for Anna", "pinChanger", "user-anna"],
    ["the PIN-change right alone, for Ben", "pinChanger", "user-ben"],
    ["the manager, for an admin", "manager", "user-anna"],
    ["the manager, for a child holding keys the manager lacks", "manager", "user-lena"],
  ])("refuses %s", async (_name, who, userId) => {
    for (const [path, body] of [
      [`/users/${userId}/pin`, { pin: "0000" }],
      [`/users/${userId}`, { pin: "0000" }],
    ] as const) {
      const reply = await api("PATCH", path, t[who as keyof typeof t], body);
      expect(reply.status).toBe(403);
    }
    expect((await call(core.base, "POST", "/api/v1/auth/session/pin", { body: { userId, pin: "0000" } })).body).toMatchObject({
      data: { authenticated: false },
    });
  });

  it("lets the manager set the PIN of a person whose rights they hold, and anybody their own", async () => {
    const child = dataOf<{ id: string }>(await api("POST", "/users", t.anna, { displayName: "Mia", role: "CHILD", permissions: [] }));
    expect((await api("PATCH", `/users/${child.id}/pin`, t.manager, { pin: "4444" })).status).toBe(200);
    expect((await api("PATCH", "/users/user-anna/pin", t.anna, { pin: "9999" })).status).toBe(200);
  });
});

describe("the last admin and deleted people", () => {
  it("keeps the last admin, counting only active people", async () => {
    const oma = await createParent("Oma", ["admin"], "9876");
    expect((await api("DELETE", `/users/${oma.id}`, t.anna)).status).toBe(200);

    const users = dataOf<Array<{ displayName: string }>>(await api("GET", "/users", t.anna)).map((user) => user.displayName);
    expect(users).not.toContain("Oma");
    expect((await api("DELETE", `/users/${oma.id}`, t.anna)).status).toBe(404);

    expect(await api("DELETE", "/users/user-anna", t.anna)).toMatchObject({ status: 409, body: { error: { code: "LAST_ADMIN" } } });
    expect(await api("PATCH", "/users/user-anna", t.anna, { permissions: ["admin.users.manage"] })).toMatchObject({
      status: 409,
      body: { error: { code: "LAST_ADMIN" } },
    });
  });

  it("lets one of two admins go", async () => {
    await createParent("Opa", ["admin"], "9875");
    expect((await api("PATCH", "/users/user-anna", t.anna, { permissions: ["admin.users.manage"] })).status).toBe(200);
  });
});

describe("own passkeys and enrolment", () => {
  it("registers passkeys only for the signed-in parent themself", async () => {
    const other = await api("POST", "/auth/passkeys/registration/options", t.anna, { userId: "user-jonas" });
    expect(other).toMatchObject({ status: 403, body: { error: { code: "FORBIDDEN" } } });
    const ben = await signIn(core.base, "user-ben");
    expect((await api("POST", "/auth/passkeys/registration/options", ben, { userId: "user-ben" })).status).toBe(403);
    expect((await api("POST", "/auth/passkeys/registration/options", t.anna, { userId: "user-anna" })).status).toBe(200);
  });

  it("names the reason of a rejected sample and becomes ready after the required ones", async () => {
    const enrollment = dataOf<{ id: string; modelVersion: string }>(await api("POST", "/vision/enrollments", t.anna, { userId: "user-ben" }));
    const sample = (overrides: object) => ({ embedding: [0.1, 0.2], modelVersion: enrollment.modelVersion, qualityScore: 0.9, pose: "FRONTAL", ...overrides });
    const post = async (overrides: object) =>
      dataOf<{ status: string; lastRejectedReason: string | null; rejectedSamples: number; acceptedSamples: number }>(
        await api("POST", `/vision/enrollments/${enrollment.id}/samples`, t.anna, sample(overrides)),
      );
    expect(await post({ qualityScore: 0.2 })).toMatchObject({ lastRejectedReason: "face_quality_rejected", rejectedSamples: 1 });
    expect(await post({ modelVersion: "other-model" })).toMatchObject({ lastRejectedReason: "model_version_mismatch", rejectedSamples: 2 });
    for (let i = 0; i < 4; i += 1) expect((await post({})).status).toBe("ACTIVE");
    expect(await post({})).toMatchObject({ status: "READY", acceptedSamples: 5, lastRejectedReason: null });
  });
});
