import { describe, expect, it } from "vitest";
import type { RoutineTemplate } from "../../contract";
import {
  copiedRoutineForm,
  moveStep,
  newRoutineForm,
  recurrenceLabel,
  routineBody,
  routineFormError,
  routineFormOf,
  timeLabel,
  toggleDay,
  type RoutineForm,
} from "./routineForm";

function template(extra: Partial<RoutineTemplate> = {}): RoutineTemplate {
  return {
    id: "r1",
    familyId: "fam",
    title: "Morgenroutine",
    description: null,
    assigneeIds: ["ben"],
    recurrenceRule: "FREQ=DAILY",
    verificationRequired: false,
    visibleFromTime: "06:00",
    visibleUntilTime: "08:30",
    active: true,
    createdBy: "anna",
    createdAt: "2026-12-01T00:00:00.000Z",
    updatedAt: "2026-12-01T00:00:00.000Z",
    steps: [{ id: "s1", routineTemplateId: "r1", title: "Zähne putzen", position: 0, required: true }],
    ...extra,
  };
}

const filled: RoutineForm = { ...newRoutineForm(), assigneeIds: ["ben"] };

describe("rule to form", () => {
  it.each([
    ["FREQ=DAILY", "daily", ["MO", "TU", "WE", "TH", "FR"]],
    ["FREQ=WEEKLY;BYDAY=MO,TU,WE,TH,FR", "weekdays", ["MO", "TU", "WE", "TH", "FR"]],
    ["FREQ=WEEKLY;BYDAY=SA,MO", "custom", ["SA", "MO"]],
    [null, "custom", ["MO", "TU", "WE", "TH", "FR"]],
    ["FREQ=WEEKLY;BYDAY=", "custom", ["MO", "TU", "WE", "TH", "FR"]],
  ])("%j opens as %s with %j", (rule, mode, days) => {
    expect(routineFormOf(template({ recurrenceRule: rule }))).toMatchObject({ recurrenceMode: mode, customDays: days });
  });

  it.each([
    ["06:00", "08:30", "window"],
    ["06:00", null, "from"],
    [null, null, "always"],
  ])("times %j/%j open as %s, with sensible values filled in", (from, until, mode) => {
    const form = routineFormOf(template({ visibleFromTime: from, visibleUntilTime: until }));
    expect(form.timeMode).toBe(mode);
    expect(form.visibleFromTime).toBe(from ?? "07:00");
    expect(form.visibleUntilTime).toBe(until ?? "08:00");
  });
});

describe("form to rule", () => {
  it.each([
    [{ recurrenceMode: "daily" as const }, "FREQ=DAILY"],
    [{ recurrenceMode: "weekdays" as const }, "FREQ=WEEKLY;BYDAY=MO,TU,WE,TH,FR"],
    [{ recurrenceMode: "custom" as const, customDays: ["SA", "MO"] }, "FREQ=WEEKLY;BYDAY=SA,MO"],
    [{ recurrenceMode: "custom" as const, customDays: ["MO", "TU", "WE", "TH", "FR"] }, "FREQ=WEEKLY;BYDAY=MO,TU,WE,TH,FR"],
  ])("%j saves %j", (patch, rule) => {
    expect(routineBody({ ...filled, ...patch }).recurrenceRule).toBe(rule);
  });

  it("a day chosen again after being removed goes to the end", () => {
    expect(toggleDay(toggleDay(["MO", "TU", "WE"], "MO"), "MO")).toEqual(["TU", "WE", "MO"]);
  });

  it("sends only the times the mode shows", () => {
    const base = { ...filled, visibleFromTime: "06:30", visibleUntilTime: "07:30" };
    expect(routineBody({ ...base, timeMode: "always" })).toMatchObject({ visibleFromTime: null, visibleUntilTime: null });
    expect(routineBody({ ...base, timeMode: "from" })).toMatchObject({ visibleFromTime: "06:30", visibleUntilTime: null });
    expect(routineBody({ ...base, timeMode: "window" })).toMatchObject({ visibleFromTime: "06:30", visibleUntilTime: "07:30" });
  });
});

describe("a stored rule is saved as the form shows it", () => {
  it.each<[string | null, string[], string, string]>([
    [null, ["MO", "TU", "WE", "TH", "FR"], "FREQ=WEEKLY;BYDAY=MO,TU,WE,TH,FR", "Mo-Fr"],
    ["FREQ=WEEKLY;BYDAY=", ["MO", "TU", "WE", "TH", "FR"], "FREQ=WEEKLY;BYDAY=MO,TU,WE,TH,FR", "Mo-Fr"],
    ["FREQ=MONTHLY;BYMONTHDAY=1", ["MO", "TU", "WE", "TH", "FR"], "FREQ=WEEKLY;BYDAY=MO,TU,WE,TH,FR", "Mo-Fr"],
    ["FREQ=WEEKLY;INTERVAL=2;BYDAY=MO", ["MO"], "FREQ=WEEKLY;BYDAY=MO", "Mo"],
    ["FREQ=WEEKLY;BYDAY=SU,MO", ["SU", "MO"], "FREQ=WEEKLY;BYDAY=SU,MO", "So, Mo"],
  ])("%j opens as the chosen days %j and saves %j (%s)", (stored, days, saved, label) => {
    const opened = routineFormOf(template({ recurrenceRule: stored }));
    expect([opened.recurrenceMode, opened.customDays]).toEqual(["custom", days]);
    const rule = routineBody({ ...opened, title: "Neu" }).recurrenceRule;
    expect(rule).toBe(saved);
    expect(recurrenceLabel(rule ?? null)).toBe(label);
  });

  it.each([
    ["with Friday taken away", { customDays: ["MO", "TU", "WE", "TH"] }, "FREQ=WEEKLY;BYDAY=MO,TU,WE,TH"],
    ["switched to every day", { recurrenceMode: "daily" as const }, "FREQ=DAILY"],
  ])("an unreadable rule %s saves the new choice", (_, edit, rule) => {
    const opened = routineFormOf(template({ recurrenceRule: "FREQ=MONTHLY;BYMONTHDAY=1" }));
    expect(routineBody({ ...opened, ...edit }).recurrenceRule).toBe(rule);
  });
});

describe("validation, first failure wins", () => {
  it.each([
    [{ title: " " , assigneeIds: [] }, "Titel fehlt"],
    [{ assigneeIds: [] }, "Mindestens eine Person wählen"],
    [{ steps: [] }, "Mindestens ein Schritt fehlt"],
    [{ steps: [{ title: "ok", required: true }, { title: "  ", required: true }] }, "Leere Schritte ausfüllen oder entfernen"],
    [{ recurrenceMode: "custom" as const, customDays: [] }, "Mindestens einen Wochentag wählen"],
    [{ visibleFromTime: "08:00", visibleUntilTime: "07:00" }, "Endzeit muss nach Startzeit liegen"],
    [{ visibleFromTime: "08:00", visibleUntilTime: "08:00" }, null],
    [{ timeMode: "from" as const, visibleFromTime: "08:00", visibleUntilTime: "07:00" }, null],
    [{ timeMode: "from" as const, visibleFromTime: "" }, "Bitte „Anzeigen ab“ angeben."],
    [{ visibleFromTime: "07:00", visibleUntilTime: "" }, "Bitte „Überfällig ab“ angeben."],
    // A time the field could not read is named before any comparison.
    [{ visibleFromTime: "7:5", visibleUntilTime: "08:00" }, "„Anzeigen ab“ bitte als HH:MM angeben"],
    [{ visibleFromTime: "07:00", visibleUntilTime: "25:00" }, "„Überfällig ab“ bitte als HH:MM angeben"],
    [{ timeMode: "from" as const, visibleFromTime: "07:00", visibleUntilTime: "7:5" }, null],
    [{ title: "r".repeat(161) }, "„Name“ darf höchstens 160 Zeichen lang sein."],
  ])("%j: %j", (patch, error) => {
    expect(routineFormError({ ...filled, ...patch })).toBe(error);
  });
});

describe("copy hand-over", () => {
  it("takes a template that fits the contract, with ' Kopie' added", () => {
    expect(copiedRoutineForm({ routine: template() })).toMatchObject({
      title: "Morgenroutine Kopie",
      assigneeIds: ["ben"],
      visibleFromTime: "06:00",
      steps: [{ title: "Zähne putzen", required: true }],
    });
  });

  it.each([
    [{ routine: { title: "Alt", steps: "keine" } }],
    [{ routine: { ...template(), visibleFromTime: "6 Uhr" } }],
    [{ routine: null }],
    [{}],
    [null],
    ["routine"],
  ])("rejects %j", (state) => {
    expect(copiedRoutineForm(state)).toBeNull();
  });
});

describe("steps and labels", () => {
  const steps = ["a", "b", "c"].map((title) => ({ title, required: true }));
  it.each([
    [0, -1 as const, ["a", "b", "c"]],
    [2, 1 as const, ["a", "b", "c"]],
    [0, 1 as const, ["b", "a", "c"]],
    [2, -1 as const, ["a", "c", "b"]],
  ])("moving step %i by %i", (index, offset, titles) => {
    expect(moveStep(steps, index, offset).map((step) => step.title)).toEqual(titles);
  });

  it.each([
    ["FREQ=DAILY", "Täglich"],
    ["FREQ=WEEKLY;BYDAY=MO,TU,WE,TH,FR", "Mo-Fr"],
    ["FREQ=WEEKLY;BYDAY=SA,MO", "Sa, Mo"],
    ["FREQ=WEEKLY;BYDAY=SU,XX", "So, XX"],
    ["FREQ=MONTHLY", "Keine Wiederholung"],
    [null, "Keine Wiederholung"],
  ])("%j is labelled %j", (rule, label) => {
    expect(recurrenceLabel(rule)).toBe(label);
  });

  it.each([
    ["07:00", "08:00", "07:00 bis 08:00"],
    ["07:00", null, "Ab 07:00"],
    [null, null, "Immer sichtbar"],
  ])("times %j/%j: %j", (from, until, label) => {
    expect(timeLabel(from, until)).toBe(label);
  });
});
