import { beforeAll, describe, expect, it } from "vitest";

beforeAll(() => {
  process.env.TZ = "Europe/Berlin";
});

const load = () => import("./germanFormats");

describe("German formats of the family widgets", () => {
  it.each([
    ["winter time", "2024-03-04T17:00:00Z", "Bis Mo., 04.03., 18:00"],
    ["summer time after the change", "2024-03-31T16:00:00Z", "Bis So., 31.03., 18:00"],
    ["unreadable", "bald", null],
  ])("due line, %s", async (_case, value, expected) => {
    expect((await load()).dueLine(value)).toBe(expected);
  });

  it.each([
    ["a calendar day stays that day", "2024-03-31", "So., 31.03."],
    ["an instant in the local zone", "2024-03-30T23:30:00Z", "So., 31.03."],
    ["other text unchanged", "irgendwann", "irgendwann"],
  ])("short day: %s", async (_case, value, expected) => {
    expect((await load()).shortDay(value)).toBe(expected);
  });

  it.each([
    ["a date", "2024-03-04T07:30:00Z", "04.03.24, 08:30"],
    ["not a date", "gestern", "gestern"],
  ])("update stamp: %s", async (_case, value, expected) => {
    expect((await load()).stampText(value)).toBe(expected);
  });

  it.each([
    [3.5, "EUR", "3,50 €"],
    [-2.8, "EUR", "2,80 €"],
    [-3.5, "EUR", "3,50 €"],
    [12, "CHF", "12,00 CHF"],
    [1.2, "EURO", "1,20 EURO"],
  ])("amount %s %s", async (amount, currency, expected) => {
    expect((await load()).moneyText(amount, currency).replace(/\u00a0/g, " ")).toBe(expected);
  });

  it("counts calendar days across the change to summer time", async () => {
    const { shiftDateKey, deviceDateKey } = await load();
    expect(shiftDateKey("2024-03-30", 1)).toBe("2024-03-31");
    expect(shiftDateKey("2024-03-31", 1)).toBe("2024-04-01");
    expect(shiftDateKey("2024-03-01", -1)).toBe("2024-02-29");
    expect(deviceDateKey(new Date("2024-03-30T23:30:00Z"))).toBe("2024-03-31");
  });

  it("clock text of an instant, nothing for what cannot be read", async () => {
    const { clockText } = await load();
    expect(clockText("2024-03-04T07:05:00Z")).toBe("08:05");
    expect(clockText(null)).toBeNull();
    expect(clockText("nie")).toBeNull();
  });
});
