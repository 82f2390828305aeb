// The routine editor's draft and the small part of iCalendar recurrence
// rules it writes: every day, Monday to Friday, or chosen weekdays. A stored
// rule outside that part (another client's, or none) opens as the chosen days
// it names, else Monday to Friday, and what the form shows is what is saved:
// a parent who saw Mo-Fr and pressed "Speichern" gets Mo-Fr.
import { inputProblem } from "../../api/errorText";
import { RoutineTemplate, RoutineTemplateInput } from "../../contract";
import { askForTime, clockMinutes } from "../../lib/wallClock";

export const WEEKDAYS = [
  ["MO", "Mo"],
  ["TU", "Di"],
  ["WE", "Mi"],
  ["TH", "Do"],
  ["FR", "Fr"],
  ["SA", "Sa"],
  ["SU", "So"],
] as const;

export type RecurrenceMode = "daily" | "weekdays" | "custom";
export type TimeMode = "always" | "from" | "window";

export const DAILY_RULE = "FREQ=DAILY";
export const WEEKDAYS_RULE = "FREQ=WEEKLY;BYDAY=MO,TU,WE,TH,FR";
const WORK_DAYS = ["MO", "TU", "WE", "TH", "FR"];

export interface RoutineStepDraft {
  title: string;
  required: boolean;
}

export interface RoutineForm {
  title: string;
  description: string;
  assigneeIds: string[];
  recurrenceMode: RecurrenceMode;
  /** Weekday codes in the order they were chosen. */
  customDays: string[];
  timeMode: TimeMode;
  visibleFromTime: string;
  visibleUntilTime: string;
  verificationRequired: boolean;
  active: boolean;
  steps: RoutineStepDraft[];
}

export function newRoutineForm(): RoutineForm {
  return {
    title: "Morgenroutine",
    description: "",
    assigneeIds: [],
    recurrenceMode: "weekdays",
    customDays: [...WORK_DAYS],
    timeMode: "window",
    visibleFromTime: "07:00",
    visibleUntilTime: "08:00",
    verificationRequired: false,
    active: true,
    steps: ["Bett machen", "Schulbrot einpacken", "Zähne putzen"].map((title) => ({ title, required: true })),
  };
}

function byDayCodes(rule: string | null): string[] | null {
  const part = (rule ?? "").split(";").find((entry) => entry.startsWith("BYDAY="));
  if (part === undefined) return null;
  const value = part.slice("BYDAY=".length);
  return value === "" ? null : value.split(",");
}

export function recurrenceModeOf(rule: string | null): RecurrenceMode {
  if (rule === DAILY_RULE) return "daily";
  if (rule === WEEKDAYS_RULE) return "weekdays";
  return "custom";
}

export function ruleOf(mode: RecurrenceMode, customDays: readonly string[]): string {
  if (mode === "daily") return DAILY_RULE;
  if (mode === "weekdays") return WEEKDAYS_RULE;
  return `FREQ=WEEKLY;BYDAY=${customDays.join(",")}`;
}

export function routineFormOf(template: RoutineTemplate): RoutineForm {
  const from = template.visibleFromTime;
  const until = template.visibleUntilTime;
  return {
    title: template.title,
    description: template.description ?? "",
    assigneeIds: [...template.assigneeIds],
    recurrenceMode: recurrenceModeOf(template.recurrenceRule),
    customDays: byDayCodes(template.recurrenceRule) ?? [...WORK_DAYS],
    timeMode: from && until ? "window" : from ? "from" : "always",
    visibleFromTime: from ?? "07:00",
    visibleUntilTime: until ?? "08:00",
    verificationRequired: template.verificationRequired,
    active: template.active,
    steps: template.steps.map((step) => ({ title: step.title, required: step.required })),
  };
}

/**
 * The copy a "duplicate" hands over through the history, which outlives a
 * reload and an update of the page: checked against the contract, else null.
 */
export function copiedRoutineForm(state: unknown): RoutineForm | null {
  if (typeof state !== "object" || state === null) return null;
  const parsed = RoutineTemplate.safeParse((state as { routine?: unknown }).routine);
  if (!parsed.success) return null;
  const form = routineFormOf(parsed.data);
  return { ...form, title: `${form.title} Kopie` };
}

/** A day chosen again after being removed goes to the end. */
export function toggleDay(days: readonly string[], code: string): string[] {
  return days.includes(code) ? days.filter((day) => day !== code) : [...days, code];
}

export function routineFormError(form: RoutineForm): string | null {
  if (form.title.trim() === "") return "Titel fehlt";
  if (form.assigneeIds.length === 0) return "Mindestens eine Person wählen";
  if (form.steps.length === 0) return "Mindestens ein Schritt fehlt";
  if (form.steps.some((step) => step.title.trim() === "")) return "Leere Schritte ausfüllen oder entfernen";
  if (form.recurrenceMode === "custom" && form.customDays.length === 0) return "Mindestens einen Wochentag wählen";
  // Each shown time must be one before the two are compared ("7:5" is not
  // earlier or later than anything); a cleared one is told as missing below.
  const shownTimes = [
    ["visibleFromTime", form.timeMode !== "always"],
    ["visibleUntilTime", form.timeMode === "window"],
  ] as const;
  for (const [field, shown] of shownTimes) {
    if (shown && form[field] !== "" && clockMinutes(form[field]) === null) return askForTime(ROUTINE_FIELDS[field]);
  }
  const bothTimes = form.visibleFromTime !== "" && form.visibleUntilTime !== "";
  if (form.timeMode === "window" && bothTimes && form.visibleFromTime > form.visibleUntilTime) return "Endzeit muss nach Startzeit liegen";
  // Then the contract's own lengths and formats, named as the editor names its fields.
  return inputProblem(RoutineTemplateInput, routineBody(form), { fields: ROUTINE_FIELDS });
}

/** How the editor names the fields the contract checks. */
export const ROUTINE_FIELDS = { title: "Name", visibleFromTime: "Anzeigen ab", visibleUntilTime: "Überfällig ab" };

export function routineBody(form: RoutineForm): RoutineTemplateInput {
  const description = form.description.trim();
  return {
    title: form.title.trim(),
    description: description === "" ? null : description,
    assigneeIds: form.assigneeIds,
    recurrenceRule: ruleOf(form.recurrenceMode, form.customDays),
    verificationRequired: form.verificationRequired,
    visibleFromTime: form.timeMode === "always" ? null : form.visibleFromTime,
    visibleUntilTime: form.timeMode === "window" ? form.visibleUntilTime : null,
    active: form.active,
    steps: form.steps.map((step) => ({ title: step.title.trim(), required: step.required })),
  };
}

/** Swaps a step with its neighbour; nothing happens at either end. */
export function moveStep(steps: readonly RoutineStepDraft[], index: number, offset: -1 | 1): RoutineStepDraft[] {
  const target = index + offset;
  if (target < 0 || target >= steps.length) return [...steps];
  const next = [...steps];
  [next[index], next[target]] = [next[target], next[index]];
  return next;
}

const LABELS: ReadonlyMap<string, string> = new Map(WEEKDAYS);

export function recurrenceLabel(rule: string | null): string {
  if (rule === DAILY_RULE) return "Täglich";
  if (rule === WEEKDAYS_RULE) return "Mo-Fr";
  const codes = byDayCodes(rule);
  if (!codes) return "Keine Wiederholung";
  return codes.map((code) => LABELS.get(code) ?? code).join(", ");
}

export function timeLabel(from: string | null, until: string | null): string {
  if (from && until) return `${from} bis ${until}`;
  if (from) return `Ab ${from}`;
  return "Immer sichtbar";
}
