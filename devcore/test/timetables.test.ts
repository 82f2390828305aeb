// Timetable rules of the stand-in core: who may write entries (with and
// without a session), and deleted plans kept as inactive plans.
import { afterAll, beforeAll, beforeEach, describe, expect, it } from "vitest";

import { call, signIn, startInProcess, type RunningCore } from "./support/inProcess.ts";

let core: RunningCore;

beforeAll(async () => {
  core = await startInProcess({ DEVCORE_TEST_CONTROLS: "1" });
});
afterAll(async () => {
  await core.close();
});
beforeEach(async () => {
  await call(core.base, "POST", "/__devcore/reset", { body: {} });
});

const lesson = { entryType: "LESSON", weekday: "SATURDAY", periodNumber: 1, startTime: "08:00", endTime: "08:45", subject: "Schach", position: 0 };

describe("timetable entry writes", () => {
  it.each([
    ["Lena without a session, today's version of her own plan", "tt-lena-v1", null, 200],
    ["without a session, Ben's plan (Ben may not edit)", "tt-ben-v1", null, 401],
    ["without a session, Ben's planned version", "tt-ben-v2", null, 401],
    ["Ben's session, Lena's today's version (allowed without a session anyway)", "tt-lena-v1", "user-ben", 200],
    ["Ben's session, his own plan (he may not edit)", "tt-ben-v1", "user-ben", 403],
    ["Jonas (timetable.edit, not admin.timetables), Ben's plan", "tt-ben-v1", "user-jonas", 403],
    ["Anna (admin), the planned version", "tt-ben-v2", "user-anna", 200],
  ])("%s", async (_case, versionId, who, status) => {
    // Children sign in without a PIN.
    const pins: Record<string, string | undefined> = { "user-anna": "1234", "user-jonas": "5678", "user-ben": undefined };
    const token = who ? await signIn(core.base, who, pins[who]) : undefined;
    const reply = await call(core.base, "POST", `/api/v1/timetable-versions/${versionId}/entries`, { body: lesson, token });
    expect(reply.status).toBe(status);
  });

  it("lets Lena change and delete an entry of today's version without a session", async () => {
    const entry = "tt-lena-v1-monday-0";
    expect((await call(core.base, "PATCH", `/api/v1/timetable-entries/${entry}`, { body: { subject: "Lesen" } })).status).toBe(200);
    expect((await call(core.base, "DELETE", `/api/v1/timetable-entries/${entry}`)).status).toBe(200);
    expect((await call(core.base, "DELETE", `/api/v1/timetable-entries/tt-ben-v1-monday-0`)).status).toBe(401);
  });
});

describe("deleting a plan", () => {
  it("keeps it as an inactive plan that can be reactivated", async () => {
    const token = await signIn(core.base, "user-anna", "1234");
    expect((await call(core.base, "DELETE", "/api/v1/timetables/tt-lena", { token })).status).toBe(200);
    const plans = async () =>
      ((await call(core.base, "GET", "/api/v1/timetables?userId=user-lena")).body as { data: Array<{ timetable: { id: string; active: boolean }; status: string }> }).data;
    expect((await plans()).map((plan) => [plan.timetable.id, plan.status])).toEqual([
      ["tt-lena", "INACTIVE"],
      ["tt-lena-kita", "INACTIVE"],
    ]);
    expect((await call(core.base, "PATCH", "/api/v1/timetables/tt-lena", { token, body: { active: true } })).status).toBe(200);
    expect((await plans()).find((plan) => plan.timetable.id === "tt-lena")?.status).toBe("ACTIVE");
  });
});
