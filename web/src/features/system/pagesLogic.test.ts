import { describe, expect, it } from "vitest";
import { uniqueById } from "./pagedList";
import { rangeStart } from "./ranges";

describe("range start", () => {
  // 2026-03-29 is the day Berlin moves to summer time: local midnight is 23:00 UTC of the day before.
  const afterChange = new Date("2026-03-29T10:15:00Z");
  it.each([
    ["TODAY", afterChange, "2026-03-28T23:00:00.000Z"],
    ["TODAY", new Date("2026-03-30T10:15:00Z"), "2026-03-29T22:00:00.000Z"],
    ["1H", afterChange, "2026-03-29T09:15:00.000Z"],
    ["7D", afterChange, "2026-03-22T10:15:00.000Z"],
    ["30D", afterChange, "2026-02-27T10:15:00.000Z"],
    ["ALL", afterChange, undefined],
  ] as const)("%s at %s", (range, now, start) => {
    expect(rangeStart(range, now)).toBe(start);
  });
});

describe("paged records", () => {
  it("keeps page order and shows a record repeated by a later page once", () => {
    const page = (ids: string[], nextCursor: string | null) => ({ data: ids.map((id) => ({ id })), meta: { count: 9, nextCursor } });
    expect(uniqueById([page(["c", "b"], "2"), page(["b", "a"], null)]).map((r) => r.id)).toEqual(["c", "b", "a"]);
    expect(uniqueById(undefined)).toEqual([]);
  });
});
