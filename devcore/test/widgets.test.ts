// The demo family's widget data shows every state the family widgets draw,
// and the test controls put a widget into a failing state.
import { afterAll, beforeAll, describe, expect, it } from "vitest";

import { FamilyDashboard, PersonalDashboard, type Widget } from "../src/contract.ts";
import { call, startInProcess, type RunningCore } from "./support/inProcess.ts";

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

async function family(core = plain) {
  const reply = (await call(core.base, "GET", "/api/v1/dashboard/family")).body as { data: unknown };
  return FamilyDashboard.parse(reply.data);
}

async function personal(userId: string, core = plain) {
  const reply = (await call(core.base, "GET", `/api/v1/dashboard/users/${userId}`)).body as { data: unknown };
  return PersonalDashboard.parse(reply.data);
}

function dataOf<T extends Widget["widgetType"]>(widgets: Widget[] | undefined, type: T) {
  const widget = widgets?.find((candidate) => candidate.widgetType === type);
  if (!widget || widget.widgetType !== type) throw new Error(`no ${type} widget`);
  return widget as Extract<Widget, { widgetType: T }>;
}

describe("demo data of the family widgets", () => {
  it("has claimable, assigned, done and waiting tasks, routines in progress and complete, and notes of several people", async () => {
    const home = await family();
    const tasks = dataOf(home.widgets, "tasks.today").renderData!.tasks;
    expect(tasks.find((t) => t.assigneeId === null && t.assigneeIds.length > 1 && t.status === "OPEN")).toBeTruthy();
    expect(tasks.find((t) => t.status === "OPEN" && t.assigneeId !== null)).toBeTruthy();
    expect(tasks.find((t) => t.status === "COMPLETED" && t.verificationRequired)).toBeTruthy();
    expect(tasks.find((t) => t.status === "VERIFIED")).toBeTruthy();
    const statuses = dataOf(home.widgets, "routines.today").renderData!.routines.map((r) => r.status);
    expect(statuses).toEqual(expect.arrayContaining(["IN_PROGRESS", "COMPLETED"]));
    const authors = new Set(dataOf(home.widgets, "notes.board").renderData!.items.map((n) => n.createdByUserId));
    expect(authors.size).toBeGreaterThanOrEqual(3);
  });

  it("gives Ben a school timetable with a cancellation on its first day, loans and canteen data", async () => {
    const ben = await personal("user-ben");
    const school = dataOf(ben.widgets, "timetable.webuntis").renderData!;
    expect(school.days[0].lessons.some((lesson) => lesson.change?.kind === "CANCELLED")).toBe(true);
    expect(new Set(school.days.flatMap((d) => d.lessons.map((l) => l.change?.kind)).filter(Boolean))).toEqual(
      new Set(["CANCELLED", "REPLACED", "SHIFTED", "IRREGULAR"]),
    );
    const loans = dataOf(ben.widgets, "library.loans").renderData!.loans;
    expect(loans.map((l) => l.renewable)).toEqual(expect.arrayContaining([true, false, null]));
    expect(loans.map((l) => l.status)).toEqual(expect.arrayContaining(["DUE_SOON", "OVERDUE", "OK"]));
    const [account] = dataOf(ben.widgets, "canteen.pca").renderData!.accounts;
    expect(account.bookings.every((b) => b.date <= ben.date)).toBe(true);
    expect(account.bookings.some((b) => b.amount < 0)).toBe(true);
    expect(account.reservations.length).toBeGreaterThan(1);
    expect(account.reservations.every((r) => r.date >= ben.date)).toBe(true);
    expect(account.reservationCount).toBe(account.reservations.length);
  });

  it("shows Lena's school timetable as stale data of a failing connection", async () => {
    const lena = await personal("user-lena");
    const school = dataOf(lena.widgets, "timetable.webuntis");
    expect(school.status).toBe("STALE");
    expect(school.renderData).toMatchObject({ connectionOk: false });
    // Her widget shows today only: a school day's lessons, none on a weekend.
    expect(school.renderData!.days.length).toBeLessThanOrEqual(1);
  });
});

describe("widget test controls", () => {
  it.each([
    ["/__devcore/widgets/widget-1/status", { status: "STALE" }],
    ["/__devcore/widgets/widget-1/render-data", { valid: false }],
  ])("%s does not exist without the switch", async (path, body) => {
    expect((await call(plain.base, "POST", path, { body })).status).toBe(404);
  });

  it("sets a widget's status, refusing statuses the contract does not know", async () => {
    const home = await family(controlled);
    const notes = dataOf(home.widgets, "notes.board");
    expect((await call(controlled.base, "POST", `/__devcore/widgets/${notes.id}/status`, { body: { status: "UNAVAILABLE" } })).status).toBe(200);
    expect(dataOf((await family(controlled)).widgets, "notes.board").status).toBe("UNAVAILABLE");
    expect((await call(controlled.base, "POST", `/__devcore/widgets/${notes.id}/status`, { body: { status: "BROKEN" } })).status).toBe(400);
    expect((await call(controlled.base, "POST", "/__devcore/widgets/widget-none/status", { body: { status: "STALE" } })).status).toBe(404);
  });

  it("sends one widget's data in a shape the contract refuses, and back", async () => {
    const ben = await personal("user-ben", controlled);
    const library = dataOf(ben.widgets, "library.loans");
    await call(controlled.base, "POST", `/__devcore/widgets/${library.id}/render-data`, { body: { valid: false } });
    const raw = (await call(controlled.base, "GET", "/api/v1/dashboard/users/user-ben")).body as { data: unknown };
    expect(PersonalDashboard.safeParse(raw.data).success).toBe(false);
    expect(JSON.stringify(raw.data)).not.toContain("invalidRenderData");
    expect((await call(controlled.base, "POST", `/__devcore/widgets/${library.id}/render-data`, { body: { valid: "no" } })).status).toBe(400);
    await call(controlled.base, "POST", `/__devcore/widgets/${library.id}/render-data`, { body: { valid: true } });
    expect(dataOf((await personal("user-ben", controlled)).widgets, "library.loans").renderData).not.toBeNull();
  });
});
