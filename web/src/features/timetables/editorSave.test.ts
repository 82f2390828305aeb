import { describe, expect, it } from "vitest";
import type { CoreClient } from "../../api";
import { saveTimetable, type EditorMode, type SaveProgress, type SaveTarget } from "./editorSave";
import { draftFromEntries } from "./timetableDraft";

const lesson = (clientId: string, weekday: "MONDAY" | "TUESDAY", subject: string) => ({
  clientId,
  entryType: "LESSON" as const,
  weekday,
  periodNumber: 1,
  startTime: "08:00",
  endTime: "08:45",
  subject,
  room: null,
  teacher: null,
  note: null,
  position: 0,
});

/** A core that records what it was asked and refuses one lesson once. */
function fakeCore(refuseOnce: string) {
  const calls: string[] = [];
  let refused = false;
  let versions = 0;
  const client = {
    async createTimetable(input: { validFrom: string }) {
      calls.push(`plan ${input.validFrom}`);
      versions += 1;
      return { timetable: { id: "tt-neu" }, versions: [{ id: `v${versions}`, validFrom: input.validFrom }] };
    },
    async createTimetableVersion(planId: string, validFrom: string) {
      calls.push(`version ${planId} ${validFrom}`);
      versions += 1;
      return { id: `v${versions}`, validFrom };
    },
    async createTimetableEntry(versionId: string, input: { subject: string }) {
      if (input.subject === refuseOnce && !refused) {
        refused = true;
        throw new Error("STARTING");
      }
      calls.push(`entry ${versionId} ${input.subject}`);
      return { id: `${versionId}-${input.subject}` };
    },
    async updateTimetableVersion() {
      return {};
    },
  };
  return { client: client as unknown as CoreClient, calls };
}

describe("saving again after a half-failed save", () => {
  it.each<[EditorMode, Partial<SaveTarget>, string[]]>([
    ["create-draft", { newPlan: { personId: "user-lena", name: "Musik" } }, ["plan 2027-01-04", "version tt-neu 2027-01-11"]],
    ["copy", { timetableId: "tt-ben" }, ["version tt-ben 2027-01-04", "version tt-ben 2027-01-11"]],
    ["import-draft", { intoPlanId: "tt-ben" }, ["version tt-ben 2027-01-04", "version tt-ben 2027-01-11"]],
  ])("in %s mode makes the version of the date on screen and fills it whole", async (mode, target, made) => {
    const { client, calls } = fakeCore("Chor");
    const draft = draftFromEntries([lesson("a", "MONDAY", "Geige"), lesson("b", "TUESDAY", "Chor")]);
    const base = { mode, token: "t", draft, validTo: "", name: "Musik", ...target };
    const progress: SaveProgress = {};
    await expect(saveTimetable(client, { ...base, validFrom: "2027-01-04" }, progress, null)).rejects.toThrow("STARTING");
    await saveTimetable(client, { ...base, validFrom: "2027-01-11" }, progress, null);
    expect(calls.filter((call) => !call.startsWith("entry"))).toEqual(made);
    const newest = `v${made.length}`;
    expect(calls.filter((call) => call.startsWith(`entry ${newest} `)).sort()).toEqual([`entry ${newest} Chor`, `entry ${newest} Geige`]);
  });

  it("without a change of date fills the version made before, once", async () => {
    const { client, calls } = fakeCore("Chor");
    const draft = draftFromEntries([lesson("a", "MONDAY", "Geige"), lesson("b", "TUESDAY", "Chor")]);
    const target: SaveTarget = { mode: "copy", token: "t", draft, validFrom: "2027-01-04", validTo: "", name: "Musik", timetableId: "tt-ben" };
    const progress: SaveProgress = {};
    await expect(saveTimetable(client, target, progress, null)).rejects.toThrow("STARTING");
    await saveTimetable(client, target, progress, null);
    expect(calls).toEqual(["version tt-ben 2027-01-04", "entry v1 Geige", "entry v1 Chor"]);
  });
});
