import { describe, expect, it } from "vitest";
import { TovenaApiError } from "../../api/errors";
import type { TimetableEntry } from "../../contract";
import {
  cellProblem,
  changeRow,
  clearCell,
  deleteRow,
  draftFromEntries,
  entriesToSave,
  insertRow,
  openCell,
  saveCell,
  wireForm,
  type Draft,
} from "./timetableDraft";
import { EMPTY_ROW_MARKER } from "./timetableRows";
import { newBaseline, synchroniseVersion, type EntryRequests } from "./versionSync";

const lesson = (id: string, weekday: TimetableEntry["weekday"], position: number, subject: string, periodNumber: number, startTime: string, endTime: string): TimetableEntry => ({
  id,
  timetableVersionId: "v1",
  entryType: "LESSON",
  weekday,
  periodNumber,
  startTime,
  endTime,
  subject,
  room: null,
  teacher: null,
  note: null,
  position,
});

const twoLessons = () =>
  draftFromEntries([
    lesson("e1", "MONDAY", 0, "Mathe", 1, "08:00", "08:45"),
    lesson("e2", "TUESDAY", 0, "Deutsch", 1, "08:00", "08:45"),
    lesson("e3", "MONDAY", 1, "Sport", 2, "08:50", "09:35"),
  ]);

const rowShape = (draft: Draft) => draft.rows.map((row) => [row.type, row.periodNumber, row.startTime, row.endTime, row.position]);

describe("row operations", () => {
  it("starts an empty table at 08:00 for 45 minutes and follows on from the row above", () => {
    const first = insertRow({ rows: [], entries: [] }, 0, "LESSON");
    const second = insertRow(first, 1, "LESSON");
    expect(rowShape(second)).toEqual([
      ["LESSON", 1, "08:00", "08:45", 0],
      ["LESSON", 2, "08:45", "09:30", 1],
    ]);
  });

  it("numbers a lesson inserted between two rows after the existing ones and starts it at the first row's end", () => {
    const draft = insertRow(twoLessons(), 1, "LESSON");
    expect(rowShape(draft)).toEqual([
      ["LESSON", 1, "08:00", "08:45", 0],
      ["LESSON", 3, "08:45", "09:30", 1],
      ["LESSON", 2, "08:50", "09:35", 2],
    ]);
    expect(draft.entries.find((entry) => entry.clientId === "e3")?.position).toBe(2);
  });

  it("does not wrap the hours at midnight", () => {
    const late = draftFromEntries([lesson("e1", "MONDAY", 0, "Nacht", 1, "22:45", "23:30")]);
    expect(insertRow(late, 1, "LESSON").rows[1]).toMatchObject({ startTime: "23:30", endTime: "24:15" });
  });

  it("gives an inserted break its neighbours' times and a break entry named Pause", () => {
    const draft = insertRow(twoLessons(), 1, "BREAK");
    expect(rowShape(draft)[1]).toEqual(["BREAK", null, "08:45", "08:50", 1]);
    const saved = entriesToSave(draft).filter((entry) => entry.entryType === "BREAK");
    expect(saved.map(wireForm)).toEqual([{ entryType: "BREAK", subject: "Pause", room: null, teacher: null, note: null, position: 1 }]);
  });

  it("removes every lesson of a deleted row on all days and moves the rows below up", () => {
    const draft = deleteRow(twoLessons(), twoLessons().rows[0]);
    expect(rowShape(draft)).toEqual([["LESSON", 2, "08:50", "09:35", 0]]);
    expect(draft.entries.map((entry) => [entry.clientId, entry.position])).toEqual([["e3", 0]]);
  });

  it("retimes every lesson of a changed row on all days", () => {
    const draft = twoLessons();
    const changed = changeRow(draft, draft.rows[0], { ...draft.rows[0], startTime: "07:55" });
    expect(changed.entries.filter((entry) => entry.position === 0).map((entry) => entry.startTime)).toEqual(["07:55", "07:55"]);
  });

  it("renumbers loaded positions with gaps to their row order", () => {
    const draft = draftFromEntries([lesson("a", "MONDAY", 3, "A", 1, "08:00", "08:45"), lesson("b", "MONDAY", 7, "B", 2, "09:00", "09:45")]);
    expect(draft.entries.map((entry) => entry.position)).toEqual([0, 1]);
    expect(draft.rows.map((row) => row.position)).toEqual([0, 1]);
  });
});

describe("cells and the entries to save", () => {
  it("keeps an empty row as a Monday placeholder, which a lesson in that row replaces", () => {
    const withEmptyRow = insertRow(twoLessons(), 2, "LESSON");
    const saved = entriesToSave(withEmptyRow);
    const placeholder = saved.find((entry) => entry.subject === EMPTY_ROW_MARKER);
    expect(placeholder).toMatchObject({ weekday: "MONDAY", position: 2, startTime: "09:35", endTime: "10:20", clientId: `empty-${withEmptyRow.rows[2].key}` });

    // Loaded again, the placeholder is an empty row, and its Monday cell opens empty.
    const reloaded = draftFromEntries(saved.map((entry) => ({ ...entry, id: entry.clientId, timetableVersionId: "v1" })) as TimetableEntry[]);
    expect(reloaded.rows).toHaveLength(3);
    const { cell, cellDraft } = openCell(reloaded, "MONDAY", reloaded.rows[2]);
    expect([cell.entry, cellDraft.subject]).toEqual([null, ""]);
    const filled = saveCell(reloaded, cell, { subject: "  Kunst ", room: "", teacher: " Frau B ", note: "" });
    expect(filled.entries.filter((entry) => entry.position === 2).map((entry) => [entry.subject, entry.room, entry.teacher])).toEqual([["Kunst", null, "Frau B"]]);
  });

  it("keeps a changed cell's identity and clears a cell by its client id", () => {
    const draft = twoLessons();
    const { cell } = openCell(draft, "MONDAY", draft.rows[0]);
    const changed = saveCell(draft, cell, { subject: "Physik", room: "", teacher: "", note: "" });
    expect(changed.entries.find((entry) => entry.clientId === "e1")).toMatchObject({ id: "e1", subject: "Physik" });
    expect(clearCell(changed, "e1").entries.map((entry) => entry.clientId)).toEqual(["e2", "e3"]);
  });
});

describe("a cell's texts against the contract", () => {
  const cell = { subject: "Mathe", room: "", teacher: "", note: "" };
  it.each<[string, Partial<typeof cell>, string | null]>([
    ["a subject of 120 characters", { subject: "s".repeat(120) }, null],
    ["a subject of 121 characters", { subject: "s".repeat(121) }, "„Unterrichtsfach“ darf höchstens 120 Zeichen lang sein."],
    ["a room of 81 characters", { room: "r".repeat(81) }, "„Raum“ darf höchstens 80 Zeichen lang sein."],
    ["a note of 501 characters", { note: "n".repeat(501) }, "„Notiz“ darf höchstens 500 Zeichen lang sein."],
    ["an empty subject, left to the disabled button", { subject: " " }, null],
  ])("%s", (_name, patch, expected) => {
    expect(cellProblem({ ...cell, ...patch })).toBe(expected);
  });
});

describe("version synchronisation", () => {
  function fakeCore(failCreateOf: string | null = null) {
    const sent: string[] = [];
    let next = 0;
    const requests: EntryRequests = {
      async create(_version, input) {
        sent.push(`POST ${input.subject}`);
        if (input.subject === failCreateOf) throw new TovenaApiError("subject too long", 400, "VALIDATION_ERROR");
        next += 1;
        return { id: `new-${next}` };
      },
      async update(id, input) {
        sent.push(`PATCH ${id} ${input.subject}`);
      },
      async remove(id) {
        sent.push(`DELETE ${id}`);
        if (id === "gone") throw new TovenaApiError("not found", 404, "NOT_FOUND");
      },
    };
    return { sent, requests };
  }

  it("sends PATCH only for changed entries, deletes what left the draft, and counts an entry already gone as deleted", async () => {
    const loaded = twoLessons();
    const baseline = newBaseline([...loaded.entries, { ...loaded.entries[0], clientId: "gone", id: "gone" }]);
    const { cell } = openCell(loaded, "MONDAY", loaded.rows[0]);
    const draft = clearCell(saveCell(loaded, cell, { subject: "Physik", room: "", teacher: "", note: "" }), "e2");
    const { sent, requests } = fakeCore();
    await synchroniseVersion("v1", entriesToSave(draft), baseline, requests);
    expect(sent.sort()).toEqual(["DELETE e2", "DELETE gone", "PATCH e1 Physik"]);
    expect([...baseline.stored.keys()].sort()).toEqual(["e1", "e3"]);
  });

  it("completes a partly failed save on retry without creating anything twice", async () => {
    const empty = { rows: [], entries: [] };
    let draft = insertRow(insertRow(empty, 0, "LESSON"), 1, "LESSON");
    draft = saveCell(draft, openCell(draft, "MONDAY", draft.rows[0]).cell, { subject: "Kunst", room: "", teacher: "", note: "" });
    draft = saveCell(draft, openCell(draft, "MONDAY", draft.rows[1]).cell, { subject: "x".repeat(121), room: "", teacher: "", note: "" });
    const baseline = newBaseline([]);
    const first = fakeCore("x".repeat(121));
    await expect(synchroniseVersion("v1", entriesToSave(draft), baseline, first.requests)).rejects.toThrow("subject too long");

    const lastCell = openCell(draft, "MONDAY", draft.rows[1]).cell;
    draft = saveCell(draft, lastCell, { subject: "Musik", room: "", teacher: "", note: "" });
    const second = fakeCore();
    await synchroniseVersion("v1", entriesToSave(draft), baseline, second.requests);
    expect(second.sent).toEqual(["POST Musik"]);
    expect(baseline.created.size).toBe(2);
  });
});
