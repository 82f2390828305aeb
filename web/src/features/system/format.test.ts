import { describe, expect, it } from "vitest";
import { errorText } from "../../api/errorText";
import { motionAreaText, shortDateTime, shortError } from "./format";

describe("shortDateTime", () => {
  it.each([
    [null, "-"],
    [undefined, "-"],
    ["", "-"],
    ["2", "2"],
    ["gleich", "gleich"],
    ["2026-03-29T00:30:00Z", "29.03.26, 01:30"],
    ["2026-03-29T01:30:00Z", "29.03.26, 03:30"],
  ])("%j → %s", (value, text) => {
    expect(shortDateTime(value)).toBe(text);
  });
});

describe("shortError", () => {
  const long = "x".repeat(300);
  it.each([
    ["kurz", "kurz"],
    [long, `${"x".repeat(240)}…`],
    ["y".repeat(240), "y".repeat(240)],
    ["erste\r\nzweite", "erste"],
    ["erste\nzweite", "erste"],
  ])("%#", (input, shown) => {
    expect(shortError(input)).toBe(shown);
  });
});

describe("errorText", () => {
  it.each([
    [new Error("kaputt"), "kaputt"],
    ["roh", "roh"],
    [42, "42"],
  ])("%j", (error, text) => {
    expect(errorText(error)).toBe(text);
  });
});

describe("motionAreaText", () => {
  it.each([
    [0.347, "35%"],
    [0, "0%"],
    [1, "100%"],
    [null, "-"],
    [undefined, "-"],
    [Number.NaN, "-"],
  ])("%j → %s", (area, text) => {
    expect(motionAreaText(area)).toBe(text);
  });
});
