import { describe, expect, it } from "vitest";
import { contrastRatio, readableTextOn, relativeLuminance } from "./contrast";

describe("contrast", () => {
  it.each([
    ["#000000", "#ffffff", 21],
    ["#ffffff", "#ffffff", 1],
    ["#777777", "#ffffff", 4.48],
    ["#f59e0b", "#ffffff", 2.15],
  ])("measures %s on %s as %d", (a, b, ratio) => {
    expect(contrastRatio(a, b)).toBeCloseTo(ratio, 2);
  });

  it.each([
    ["an amber accent", "#f59e0b", "#0f172a"],
    ["a light yellow", "#fde68a", "#0f172a"],
    ["white", "#FFFFFF", "#0f172a"],
    ["a blue accent", "#2563eb", "#ffffff"],
    ["the default accent", "#0f172a", "#ffffff"],
    ["a pink accent", "#db2777", "#ffffff"],
    ["a colour that is not #rrggbb", "teal", "#ffffff"],
  ])("writes on %s in %s", (_, background, text) => {
    expect(readableTextOn(background)).toBe(text);
  });

  it("reads only six-digit colours", () => {
    expect(relativeLuminance("#fff")).toBeNull();
    expect(relativeLuminance(" #FFFFFF ")).toBe(1);
  });
});
