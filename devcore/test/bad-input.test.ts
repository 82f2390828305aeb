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

describe("timetable entry times", () => {
  const lesson = { entryType: "LESSON", weekday: "SATURDAY", periodNumber: 1, startTime: "08:00", endTime: "08:45", subject: "Schach", position: 0 };
  const entryPath = "/api/v1/timetable-versions/tt-ben-v1/entries";
  const stored = "tt-ben-v1-monday-0";
  const storedEntry = () => core.app.state.timetableEntries.find((entry) => entry.id === stored)!;

  it.each([
    ["an end hour past 23", { endTime: "25:99" }, "endTime"],
    ["a start minute past 59", { startTime: "08:60" }, "startTime"],
    ["midnight as 24:00", { endTime: "24:00" }, "endTime"],
    ["an end before the start", { startTime: "09:00", endTime: "08:15" }, "endTime"],
    ["an end on the start", { startTime: "09:00", endTime: "09:00" }, "endTime"],
    ["a break at a time that does not exist", { entryType: "BREAK", subject: "Pause", startTime: "10:00", endTime: "10:75" }, "endTime"],
  ])("refuses a new lesson with %s, and stores nothing", async (_name, times, field) => {
    const before = core.app.state.timetableEntries.length;
    const reply = await call(core.base, "POST", entryPath, { token: anna, body: { ...lesson, ...times } });
    expect(reply).toMatchObject({ status: 400, body: validationError });
    expect((reply.body as { error: { details: Array<{ path: string }> } }).error.details).toEqual([expect.objectContaining({ path: field })]);
    expect(core.app.state.timetableEntries).toHaveLength(before);
  });

  it("takes a lesson late in the evening", async () => {
    const reply = await call(core.base, "POST", entryPath, { token: anna, body: { ...lesson, startTime: "23:00", endTime: "23:59" } });
    expect(reply.status).toBe(200);
  });

  it("refuses a change to a time that does not exist, and keeps the stored one", async () => {
    const reply = await call(core.base, "PATCH", `/api/v1/timetable-entries/${stored}`, { token: anna, body: { endTime: "25:99" } });
    expect(reply).toMatchObject({ status: 400, body: validationError });
    expect(storedEntry().endTime).toBe("08:45");
  });

  it("still reads and changes an entry that holds an odd stored time", async () => {
    storedEntry().endTime = "99:99";
    const read = await call(core.base, "GET", "/api/v1/timetables/tt-ben");
    expect((read.body as { data: { entries: Array<{ id: string; endTime: string }> } }).data.entries.find((entry) => entry.id === stored)?.endTime).toBe("99:99");
    const renamed = await call(core.base, "PATCH", `/api/v1/timetable-entries/${stored}`, { token: anna, body: { subject: "Lesen" } });
    expect(renamed.status).toBe(200);
    const mended = await call(core.base, "PATCH", `/api/v1/timetable-entries/${stored}`, { token: anna, body: { endTime: "08:45" } });
    expect(mended.status).toBe(200);
    expect(storedEntry()).toMatchObject({ subject: "Lesen", endTime: "08:45" });
  });
});
