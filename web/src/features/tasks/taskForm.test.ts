import { beforeAll, describe, expect, it } from "vitest";
import type { Task } from "../../contract";
import {
  copiedTaskForm,
  copyTaskOf,
  endOfToday,
  newTaskForm,
  taskBody,
  taskFormError,
  taskFormOf,
  taskTimeNotes,
  withVerification,
} from "./taskForm";

beforeAll(() => {
  // The kiosk's zone: local date-time texts are read in it.
  process.env.TZ = "Europe/Berlin";
});

const TASK = {
  id: "t1",
  titleSnapshot: "Blumen gießen",
  descriptionSnapshot: null,
  assigneeIds: ["ben"],
  dueAt: "2026-12-18T22:59:00.000Z",
  startsAt: null,
  verificationRequired: false,
  stars: 2,
} as unknown as Task;

describe("local date-time texts", () => {
  const filled = { ...newTaskForm(), title: "Müll", assigneeIds: ["ben"] };

  it.each([
    ["2026-12-18T23:59", "2026-12-18T22:59:00.000Z"],
    ["2026-07-01T08:30", "2026-07-01T06:30:00.000Z"],
    // The night the clocks go forward: 02:30 does not exist; the first minute after the skip is sent.
    ["2026-03-29T02:30", "2026-03-29T01:00:00.000Z"],
    ["", null],
  ])("%j is sent as %j", (text, utc) => {
    expect(taskBody({ ...filled, dueAt: text }).dueAt).toBe(utc);
  });

  it("says under the field that a due time in the skipped hour was moved", () => {
    const form = { ...filled, dueAt: "2026-03-29T02:30" };
    expect(taskFormError(form)).toBeNull();
    expect(taskTimeNotes(form)).toEqual({
      dueAt: "„Erledigen bis“: 02:30 gibt es am 29.03.2026 nicht (Zeitumstellung), gespeichert wird 03:00.",
      startsAt: null,
    });
  });

  it("sends a due time stored at the second 02:30 of the autumn night back unchanged while it is left alone", () => {
    const stored = { ...TASK, dueAt: "2027-10-31T01:30:00.000Z", startsAt: null };
    const form = taskFormOf(stored);
    expect(form.dueAt).toBe("2027-10-31T02:30");
    expect(taskBody({ ...form, title: "Neu" }, stored).dueAt).toBe("2027-10-31T01:30:00.000Z");
    expect(taskBody({ ...form, dueAt: "2027-10-31T03:30" }, stored).dueAt).toBe("2027-10-31T02:30:00.000Z");
  });

  it("'Bis heute' is 23:59 of the local day, also just after local midnight", () => {
    expect(endOfToday(new Date("2026-12-18T23:30:00.000Z"))).toBe("2026-12-19T23:59");
  });

  it("an existing task's times come back as local texts", () => {
    expect(taskFormOf(TASK)).toMatchObject({ dueAt: "2026-12-18T23:59", startsAt: "", description: "" });
  });
});

describe("copy hand-over", () => {
  it.each([
    [{ copyTask: TASK }, true],
    [{ copyTask: { ...TASK, stars: "2" } }, false],
    [{ copyTask: { ...TASK, assigneeIds: [1] } }, false],
    [{ copyTask: { ...TASK, id: undefined } }, false],
    [{ copyTask: null }, false],
    [null, false],
    ["copyTask", false],
  ])("%j accepted: %s", (state, accepted) => {
    expect(copyTaskOf(state) !== null).toBe(accepted);
  });

  it("a copy without verification drops its stars and is due today at 23:59", () => {
    const copy = copyTaskOf({ copyTask: TASK })!;
    expect(copiedTaskForm(copy, new Date("2026-12-18T10:00:00.000Z"))).toEqual({
      title: "Blumen gießen",
      description: "",
      assigneeIds: ["ben"],
      dueAt: "2026-12-18T23:59",
      startsAt: "",
      verificationRequired: false,
      stars: 0,
    });
  });
});

describe("saving", () => {
  const filled = { ...newTaskForm(), title: " Zimmer ", assigneeIds: ["ben"] };

  it.each([
    [{ title: "  " }, "Titel fehlt"],
    [{ assigneeIds: [] }, "Mindestens eine Person wählen"],
    [{ stars: 4 }, "Sterne müssen zwischen 0 und 3 liegen"],
    [{ stars: 4, verificationRequired: false }, null],
    [{ title: "t".repeat(161) }, "„Titel“ darf höchstens 160 Zeichen lang sein."],
    [{ title: "t".repeat(160) }, null],
    [{ description: "d".repeat(2001) }, "„Beschreibung“ darf höchstens 2000 Zeichen lang sein."],
    // A due date without its time, as a field hands it on when nothing completes it, is refused, never sent as null.
    [{ dueAt: "20.12.2026" }, "„Erledigen bis“ bitte als TT.MM.JJJJ HH:MM angeben"],
    [{ startsAt: "20.12.2026" }, "„Sichtbar ab“ bitte als TT.MM.JJJJ HH:MM angeben"],
    [{ dueAt: "2026-12-20T23:59", startsAt: "2026-12-19T07:00" }, null],
    [{}, null],
  ])("%j: %j", (patch, error) => {
    expect(taskFormError({ ...filled, ...patch })).toBe(error);
  });

  it("unchecking verification sends no stars; checking again keeps what is left", () => {
    const unchecked = withVerification({ ...filled, stars: 2 }, false);
    expect(taskBody(unchecked)).toMatchObject({ verificationRequired: false, stars: 0 });
    expect(withVerification({ ...filled, stars: 2 }, true).stars).toBe(2);
  });

  it("trims, sends null for empty texts and UTC for times", () => {
    expect(taskBody({ ...filled, description: "  ", dueAt: "2026-12-18T23:59", stars: 1 })).toEqual({
      title: "Zimmer",
      description: null,
      assigneeIds: ["ben"],
      dueAt: "2026-12-18T22:59:00.000Z",
      startsAt: null,
      verificationRequired: true,
      stars: 1,
    });
  });
});
