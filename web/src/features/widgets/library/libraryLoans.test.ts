import { describe, expect, it } from "vitest";
import { collapsible, dueTone, updatedAt } from "./libraryLoans";

describe("library overview", () => {
  it.each([
    ["yesterday", "2024-03-03", "red"],
    ["today", "2024-03-04", "amber"],
    ["tomorrow", "2024-03-05", "amber"],
    ["in two days", "2024-03-06", "amber"],
    ["in three days", "2024-03-07", "grey"],
  ])("a return %s is %s", (_case, date, tone) => {
    expect(dueTone(date, "2024-03-04")).toBe(tone);
  });

  it("counts two days across a month's end", () => {
    expect(dueTone("2024-03-02", "2024-02-29")).toBe("amber");
  });

  it("takes the update time from the data when the account has none", () => {
    expect(updatedAt("2024-03-04T06:00:00Z", "2024-03-04T07:00:00Z")).toBe("2024-03-04T06:00:00Z");
    expect(updatedAt(null, "2024-03-04T07:00:00Z")).toBe("2024-03-04T07:00:00Z");
  });

  it.each([
    [true, true, true],
    [true, false, false],
    [false, true, false],
  ])("overview %s, expandable %s: collapsible %s", (overview, expandable, expected) => {
    expect(collapsible(overview, expandable)).toBe(expected);
  });
});
