// Saving the editor's draft again after a save that failed half-way, against
// the stand-in core and its version rules: the version the first attempt
// made takes the date on screen, so the plan in force until then is the old
// one, whole, and no half-filled version is ever in force.
import { mkdtempSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { afterAll, afterEach, beforeAll, describe, expect, it } from "vitest";
import { startCore, type RunningCore } from "../../../browser-tests/core";
import { createCoreClient, type CoreClient } from "../../api";
import type { TimetableDetail } from "../../contract";
import { addDaysToDateKey, zoneDateKey } from "../../lib/dateKeys";
import { saveTimetable, type EditorMode, type SaveProgress, type SaveTarget } from "./editorSave";
import { draftFromEntries } from "./timetableDraft";

let core: RunningCore;
let base = "";
beforeAll(async () => {
  core = await startCore(mkdtempSync(join(tmpdir(), "tovena-no-web-")));
  base = `http://127.0.0.1:${core.port}/api/v1`;
});
afterAll(() => core.stop());
afterEach(async () => {
  await fetch(`${base.replace("/api/v1", "")}/__devcore/reset`, { method: "POST", headers: { "content-type": "application/json" }, body: "{}" });
});

const today = zoneDateKey(new Date(), "Europe/Berlin");
const day = (offset: number) => addDaysToDateKey(today, offset);

async function annaToken(): Promise<string> {
  const response = await fetch(`${base}/auth/session/pin`, {
    method: "POST",
    headers: { "content-type": "application/json" },
    body: JSON.stringify({ userId: "user-anna", pin: "1234" }),
  });
  return ((await response.json()) as { data: { sessionToken: string } }).data.sessionToken;
}

/** A client of the stand-in core whose lesson of the given subject is refused once, as a core that is just restarting would. */
function clientRefusingOnce(subject: string): CoreClient {
  let refused = false;
  return createCoreClient({
    baseUrl: base,
    fetchImpl: async (input, init) => {
      const body = typeof init?.body === "string" ? (JSON.parse(init.body) as { subject?: string }) : {};
      if (!refused && String(input).endsWith("/entries") && body.subject === subject) {
        refused = true;
        return new Response(JSON.stringify({ error: { code: "STARTING", message: "starting" } }), { status: 503 });
      }
      return fetch(input, init);
    },
  });
}

const lesson = (clientId: string, weekday: "MONDAY" | "TUESDAY" | "WEDNESDAY", subject: string) => ({
  clientId,
  entryType: "LESSON" as const,
  weekday,
  periodNumber: 1,
  startTime: "15:00",
  endTime: "15:45",
  subject,
  room: null,
  teacher: null,
  note: null,
  position: 0,
});
const draft = () => draftFromEntries([lesson("a", "MONDAY", "Geige"), lesson("b", "TUESDAY", "Chor"), lesson("c", "WEDNESDAY", "Flöte")]);

async function plan(planId: string): Promise<TimetableDetail> {
  return createCoreClient({ baseUrl: base }).getTimetable(planId, today);
}
const versionsOf = async (planId: string) => (await plan(planId)).versions.map((version) => [version.id.startsWith("tt-") ? version.id : "new", version.validFrom, version.validTo]);
async function subjectsOn(planId: string, date: string): Promise<string[]> {
  const detail = await createCoreClient({ baseUrl: base }).getTimetable(planId, date);
  return detail.entries.map((entry) => entry.subject).sort();
}

describe("saving again after a half-failed save", () => {
  // Lena's plan tt-lena-v1 runs open-ended; Ben's tt-ben-v1 runs until the day before tt-ben-v2, planned from day 30.
  it.each<[EditorMode, Partial<SaveTarget>, (planId: string) => Promise<Array<Array<string | null>>>]>([
    ["copy", { timetableId: "tt-lena" }, async () => [["tt-lena-v1", (await plan("tt-lena")).versions[0].validFrom, day(13)], ["new", day(14), null]]],
    [
      "import-draft",
      { intoPlanId: "tt-ben" },
      async () => [["tt-ben-v1", (await plan("tt-ben")).versions[0].validFrom, day(13)], ["new", day(14), day(29)], ["tt-ben-v2", day(30), null]],
    ],
    ["create-draft", { newPlan: { personId: "user-lena", name: "Musikschule" } }, async () => [["new", day(14), null]]],
  ])("in %s mode moves the version it made to the date on screen, and the one before stays whole until then", async (mode, target, expected) => {
    const token = await annaToken();
    const client = clientRefusingOnce("Flöte");
    const base: SaveTarget = { mode, token, draft: draft(), validTo: "", name: "Musikschule", validFrom: day(7), ...target };
    const progress: SaveProgress = {};
    await expect(saveTimetable(client, base, progress, null)).rejects.toThrow("starting");
    const planId = await saveTimetable(client, { ...base, validFrom: day(14) }, progress, null);

    expect(await versionsOf(planId)).toEqual(await expected(planId));
    expect(await subjectsOn(planId, day(14))).toEqual(["Chor", "Flöte", "Geige"]);
    // Until the new start the plan in force is the one before, with none of the new lessons.
    if (mode !== "create-draft") expect(await subjectsOn(planId, day(10))).not.toContain("Geige");
  });

  it("without a change of date fills the version made before, once", async () => {
    const token = await annaToken();
    const client = clientRefusingOnce("Flöte");
    const target: SaveTarget = { mode: "copy", token, draft: draft(), validFrom: day(7), validTo: "", name: "Klasse 1a", timetableId: "tt-lena" };
    const progress: SaveProgress = {};
    await expect(saveTimetable(client, target, progress, null)).rejects.toThrow("starting");
    await saveTimetable(client, target, progress, null);
    expect((await versionsOf("tt-lena")).map(([id, from]) => [id, from])).toEqual([
      ["tt-lena-v1", (await plan("tt-lena")).versions[0].validFrom],
      ["new", day(7)],
    ]);
    expect(await subjectsOn("tt-lena", day(7))).toEqual(["Chor", "Flöte", "Geige"]);
  });

  it("takes a core that keeps the old start for a failure, not a success", async () => {
    const token = await annaToken();
    const real = clientRefusingOnce("Flöte");
    // A core of the published contract, which knows no moving of a version: it answers with the version as it was.
    const client: CoreClient = {
      ...real,
      updateTimetableVersion: (planId, versionId, patch, sessionToken) => real.updateTimetableVersion(planId, versionId, { validTo: patch.validTo }, sessionToken),
    };
    const target: SaveTarget = { mode: "copy", token, draft: draft(), validFrom: day(7), validTo: "", name: "Klasse 1a", timetableId: "tt-lena" };
    const progress: SaveProgress = {};
    await expect(saveTimetable(client, target, progress, null)).rejects.toThrow("starting");
    await expect(saveTimetable(client, { ...target, validFrom: day(14) }, progress, null)).rejects.toThrow("TIMETABLE_VERSION_NOT_MOVED");
  });
});
