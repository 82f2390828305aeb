import { describe, expect, it } from "vitest";
import { barWidth, cardBackground, initialsOf, togglePerson, topPeople } from "./starsSummary";

describe("star cards", () => {
  it.each([
    [0, 8],
    [1, 8],
    [2, 10],
    [19, 95],
    [20, 100],
    [45, 100],
  ])("a total of %i stars fills %i percent", (stars, width) => {
    expect(barWidth(stars)).toBe(width);
  });

  it.each([
    ["#2563eb", "linear-gradient(135deg, #2563eb26, #ffffff 58%, #fef3c7)"],
    ["#F59E0B", "linear-gradient(135deg, #F59E0B26, #ffffff 58%, #fef3c7)"],
    ["#fff", "linear-gradient(135deg, #f59e0b26, #ffffff 58%, #fef3c7)"],
    [null, "linear-gradient(135deg, #f59e0b26, #ffffff 58%, #fef3c7)"],
  ])("background of colour %s", (color, expected) => {
    expect(cardBackground(color)).toBe(expected);
  });

  it.each([
    ["  ben ", "BE"],
    ["ßara", "SSA"],
    ["Ö", "Ö"],
  ])("initials of %j", (name, expected) => {
    expect(initialsOf(name)).toBe(expected);
  });

  it.each([
    ["the most stars, not the first card", [["ben", 2], ["lena", 5]], ["lena"]],
    ["level leaders share it", [["ben", 4], ["lena", 4], ["mia", 1]], ["ben", "lena"]],
    ["nobody at zero", [["ben", 0], ["lena", 0]], []],
  ] as const)("top badge: %s", (_case, people, expected) => {
    expect([...topPeople(people.map(([id, weekStars]) => ({ id, weekStars })))]).toEqual(expected);
  });
});

describe("choosing people", () => {
  const all = ["anna", "ben", "lena"];
  it.each([
    ["clearing one of everyone keeps the others", [], "ben", false, ["anna", "lena"]],
    ["ticking the last one back means everyone", ["anna", "lena"], "ben", true, []],
    ["ticking one more of a few", ["anna"], "ben", true, ["anna", "ben"]],
    ["clearing the only one stores the empty list, which means everyone", ["anna"], "anna", false, []],
  ] as const)("%s", (_case, chosen, id, on, expected) => {
    expect(togglePerson(chosen, all, id, on)).toEqual(expected);
  });
});
