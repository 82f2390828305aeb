import { describe, expect, it } from "vitest";
import { planNameProblem } from "./planName";

describe("a plan name as typed", () => {
  it.each([
    ["a usual name", "Schule", null],
    ["160 characters", "x".repeat(160), null],
    ["160 characters between blanks", ` ${"x".repeat(160)} `, null],
    ["161 characters", "x".repeat(161), "„Stundenplan Anzeigename“ darf höchstens 160 Zeichen lang sein."],
    ["nothing yet: the buttons stay off without a word", "  ", null],
  ])("%s", (_name, name, problem) => {
    expect(planNameProblem(name, "Stundenplan Anzeigename")).toBe(problem);
  });
});
