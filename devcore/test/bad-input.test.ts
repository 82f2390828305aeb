// Bad input gets a 400 with the error record: never a 500, never a record
// the web client would refuse, and never a store that answers 500 from then on.
import { afterAll, beforeAll, describe, expect, it } from "vitest";

import { FootballMatchDay } from "../src/contract.ts";
import { call, signIn, startInProcess, type RunningCore } from "./support/inProcess.ts";

let core: RunningCore;
let anna = "";
let ben = "";

const validationError = { error: { code: "VALIDATION_ERROR", message: expect.any(String), details: expect.anything() } };

beforeAll(async () => {
  core = await startInProcess({ DEVCORE_TEST_CONTROLS: "1" });
  anna = await signIn(core.base, "user-anna", "1234");
  ben = await signIn(core.base, "user-ben");
});

afterAll(() => core.close());

describe("query values", () => {
  it.each([
    ["a routine day that is no date", "/routines?date=x"],
    ["a routine day outside the calendar", "/routines?date=2026-02-30"],
    ["a football day outside the calendar", "/football/matches?date=2026-99-99"],
    ["a football day that is no date", "/football/matches?date=today"],
    ["a task day outside the calendar", "/tasks?date=2026-13-01"],
    ["a task visibility that is no instant", "/tasks?visibleAt=soon"],
    ["a timetable day outside the calendar", "/timetables?userId=user-ben&date=2026-04-31"],
    ["a person's timetable day that is no date", "/users/user-ben/timetable?date=morgen"],
    ["an events window that is no instant", "/calendar/events?from=gestern"],
    ["an events limit that is no number", "/calendar/events?limit=viele"],
    ["a dashboard layout status that is unknown", "/dashboard-layouts?scopeType=FAMILY&status=OLD"],
    ["a value given twice", "/routines?date=2026-03-02&date=2026-03-03"],
  ])("answers %s with 400", async (_name, path) => {
    const reply = await call(core.base, "GET", `/api/v1${path}`, { token: anna });
    expect(reply.status).toBe(400);
    expect(reply.body).toEqual(validationError);
  });

  it.each([
    ["the last day of February in a leap year", "2028-02-29"],
    ["the turn of the year", "2026-12-31"],
    ["the first day of a year", "2027-01-01"],
  ])("answers football on %s with a day the contract accepts", async (_name, date) => {
    const reply = await call(core.base, "GET", `/api/v1/football/matches?date=${date}`);
    expect(reply.status).toBe(200);
    const day = FootballMatchDay.parse((reply.body as { data: unknown }).data);
    expect(day.date).toBe(date);
  });

  it("refuses a football refresh for a day outside the calendar", async () => {
    const reply = await call(core.base, "POST", "/api/v1/football/matches/refresh", { token: anna, body: { date: "2026-99-99" } });
    expect(reply).toMatchObject({ status: 400, body: validationError });
  });
});

describe("family set-up", () => {
  const setUp = (timezone: string) =>
    call(core.base, "POST", "/api/v1/setup/family", { body: { familyName: "Muster", parentDisplayName: "Anna", parentPin: "1234", timezone } });

  it.each(["Mars/Base", "Europe/Berlin/", "../etc/localtime", "UTC+2"])("refuses the time zone %s and stays unset up", async (timezone) => {
    await call(core.base, "POST", "/__devcore/reset", { body: { family: false } });
    const reply = await setUp(timezone);
    expect(reply).toMatchObject({ status: 400, body: validationError });
    expect((reply.body as { error: { details: Array<{ path: string }> } }).error.details).toEqual([expect.objectContaining({ path: "timezone" })]);
    expect((await call(core.base, "GET", "/api/v1/setup/status")).body).toEqual({ data: { hasFamily: false, family: null } });
  });

  it.each(["Europe/Berlin", "America/Argentina/Buenos_Aires", "UTC"])("accepts the time zone %s, and the family's pages answer", async (timezone) => {
    await call(core.base, "POST", "/__devcore/reset", { body: { family: false } });
    expect((await setUp(timezone)).status).toBe(200);
    for (const path of ["/dashboard/family", "/routines", "/football/matches"]) {
      expect((await call(core.base, "GET", `/api/v1${path}`)).status, path).toBe(200);
    }
  });
});

describe("changing a person", () => {
  it("refuses a child changing another person before looking at the fields, and writes no audit entry", async () => {
    await call(core.base, "POST", "/__devcore/reset", {});
    anna = await signIn(core.base, "user-anna", "1234");
    ben = await signIn(core.base, "user-ben");
    const auditCount = async () => ((await call(core.base, "GET", "/api/v1/audit-logs?action=USER_UPDATED", { token: anna })).body as { meta: { count: number } }).meta.count;
    const before = await auditCount();
    for (const body of [{}, { displayName: "Chef" }]) {
      const reply = await call(core.base, "PATCH", "/api/v1/users/user-lena", { token: ben, body });
      expect(reply, JSON.stringify(body)).toMatchObject({ status: 403, body: { error: { code: "FORBIDDEN" } } });
    }
    expect(await auditCount()).toBe(before);
  });

  it("still lets a person with the right change another person", async () => {
    const reply = await call(core.base, "PATCH", "/api/v1/users/user-lena", { token: anna, body: { displayName: "Lena B." } });
    expect(reply).toMatchObject({ status: 200, body: { data: { id: "user-lena", displayName: "Lena B." } } });
  });
});
