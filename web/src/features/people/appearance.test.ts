import { describe, expect, it } from "vitest";
import { optionLabel, sameColor, swatchColor } from "./appearance";

describe("appearance choices", () => {
  it.each([
    ["WinterHat1", "Wintermütze"],
    ["Default", "Normal"],
    ["Blank", "Keine"],
    ["LongHairStraight2", "Long Hair Straight2"],
    ["ShortHairDreads02", "Short Hair Dreads 2"],
    ["Eyepatch", "Eyepatch"],
    ["constructor", "constructor"],
  ])("option %s reads %j", (value, label) => {
    expect(optionLabel(value)).toBe(label);
  });

  it.each([
    ["Black", "#2c1b18"],
    ["Brown", "#724133"],
    ["PastelGreen", "#a7ffc4"],
    ["Heather", "#e2e8f0"],
    ["toString", "#e2e8f0"],
  ])("swatch %s is %s", (value, color) => {
    expect(swatchColor(value)).toBe(color);
  });

  it("compares colours ignoring case, and null never matches", () => {
    expect(sameColor("#2563EB", "#2563eb")).toBe(true);
    expect(sameColor(null, "#2563eb")).toBe(false);
  });
});
