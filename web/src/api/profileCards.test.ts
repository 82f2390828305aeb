import { describe, expect, it } from "vitest";
import { sampleProfile } from "../contract/testing/samples.js";
import { readProfileCards } from "./people.js";

describe("profile cards", () => {
  it("keeps good profiles, draws a refused avatar as the fallback and leaves out broken records", () => {
    const good = sampleProfile();
    const badAvatar = { ...sampleProfile(), id: "p2", avatar: "Rocket!" };
    const broken = { ...sampleProfile(), id: "p3", displayName: "" };
    const cards = readProfileCards({ data: [good, badAvatar, broken], meta: { count: 3 } });
    expect(cards.map((card) => [card.id, card.avatar])).toEqual([
      [good.id, good.avatar],
      ["p2", null],
    ]);
  });

  it("still refuses a reply without a list", () => {
    expect(() => readProfileCards({ data: "nope" })).toThrow();
  });
});
