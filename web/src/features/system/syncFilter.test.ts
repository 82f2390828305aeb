import { describe, expect, it } from "vitest";
import { clampLimit, entityTypeSuggestions, textFilter } from "./syncFilter";

describe("sync filter", () => {
  it.each([
    ["", 1],
    ["250", 100],
    ["2.9", 2],
    ["0", 1],
    ["-5", 1],
    ["50", 50],
    ["abc", 50],
    ["1e400", 50],
  ])("limit %j stores %i", (field, stored) => {
    expect(clampLimit(field)).toBe(stored);
  });

  it.each([
    ["  GOOGLE ", "GOOGLE"],
    ["   ", undefined],
  ])("text %j", (field, sent) => {
    expect(textFilter(field)).toBe(sent);
  });

  it("offers loaded entity types once, without empty values, in German order", () => {
    expect(entityTypeSuggestions([{ entityType: "INTEGRATION" }, { entityType: "CALENDAR" }, { entityType: "" }, { entityType: "ÄRGER" }])).toEqual([
      "ÄRGER",
      "CALENDAR",
      "CALENDAR_EVENT",
      "INTEGRATION",
      "LMSCLOUD_ACCOUNT",
    ]);
  });
});
