import { describe, expect, it } from "vitest";
import { arsFromSearchText } from "./warningRegion";

describe("ARS from the warning-region search text", () => {
  it.each([
    ["05315 0", "053150000000"],
    ["05 315", "053150000000"],
    ["0531", null],
    ["053150000000", "053150000000"],
    ["053151234567", "053150000000"],
    ["0531512345678", null],
    ["Köln", null],
    ["", null],
  ])("%j → %j", (text, ars) => {
    expect(arsFromSearchText(text)).toBe(ars);
  });
});
