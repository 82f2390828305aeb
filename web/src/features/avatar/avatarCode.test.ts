import { describe, expect, it } from "vitest";
import {
  AVATAR_DEFAULTS,
  AVATAR_FEATURES,
  avatarCodeOf,
  decodeAvatar,
  encodeAvatar,
  EDITOR_CHOICES,
  FALLBACK_AVATAR,
  isAvatarCode,
  normalizeAvatarOptions,
  resolveAvatar,
} from "./avatarCode";
import { colorFamily, randomAvatar } from "./randomAvatar";

describe("avatar code", () => {
  it("encodes the defaults by list position and draws them with a circle", () => {
    expect(encodeAvatar(AVATAR_DEFAULTS)).toBe("17u301150607210");
    expect(decodeAvatar("17u301150607210")).toEqual(AVATAR_DEFAULTS);
    expect(resolveAvatar("17u301150607210")).toEqual({ ...AVATAR_DEFAULTS, backdropType: "Circle" });
    expect(encodeAvatar(normalizeAvatarOptions({}))).toBe("07u301150607210");
  });

  it("decodes fifteen zeros to the first value of every list", () => {
    expect(Object.values(decodeAvatar("000000000000000"))).toEqual([
      "Circle", "Black", "NoHair", "Blank", "Black", "Auburn", "Blank", "Auburn", "BlazerShirt", "Black", "Bat", "Close",
      "Angry", "Concerned", "Tanned",
    ]);
  });

  it.each([
    ["a top type beyond its list", "17Z301150607210", { topType: "ShortHairShortFlat" }],
    ["a facial hair colour beyond its list", "17u301190607210", { facialHairColor: "BrownDark" }],
    ["a character outside the alphabet", "17u30115060721_", { skinColor: "Tanned" }],
    ["a short text", "17u", { accessoriesType: "Prescription02" }],
  ])("decodes %s to that feature's default", (_, code, expected) => {
    expect(decodeAvatar(code)).toMatchObject(expected);
  });

  it.each([
    ["a value outside the list stores the default's position", { hairColor: "Green" }, 5, "1"],
    ["Blank facial hair colour stores BrownDark's position", { facialHairColor: "Blank" }, 7, "5"],
  ])("%s", (_, options, index, character) => {
    expect(encodeAvatar({ ...AVATAR_DEFAULTS, ...options })[index]).toBe(character);
  });

  it.each([
    ["rocket", { ...AVATAR_DEFAULTS, backdropType: "Circle", topType: "ShortHairShortFlat", hairColor: "Brown", clotheType: "Overall", clotheColor: "Red", eyeType: "Squint", mouthType: "Smile", skinColor: "Light" }],
    ["Rocket", FALLBACK_AVATAR],
    ["", FALLBACK_AVATAR],
    [null, FALLBACK_AVATAR],
  ])("resolves %j", (value, expected) => {
    expect(resolveAvatar(value)).toEqual(expected);
  });

  it("keeps presets' glasses and beard at their defaults", () => {
    expect(resolveAvatar("rocket")).toMatchObject({ accessoriesType: "Prescription02", facialHairType: "BeardLight" });
  });

  it("stores an editor choice always as a code", () => {
    const code = avatarCodeOf({ topType: "Hijab" });
    expect(isAvatarCode(code)).toBe(true);
    expect(resolveAvatar(code).topType).toBe("Hijab");
  });

  it("offers only values of the full lists in the editor", () => {
    for (const [feature, values] of Object.entries(EDITOR_CHOICES)) {
      for (const value of values ?? []) expect(AVATAR_FEATURES[feature as keyof typeof AVATAR_FEATURES]).toContain(value);
    }
  });
});

describe("random avatar", () => {
  /** A deterministic source: a linear congruential generator. */
  const seeded = (seed: number) => () => {
    seed = (seed * 1664525 + 1013904223) % 4294967296;
    return seed / 4294967296;
  };

  it.each([
    ["PastelRed", "red"],
    ["Auburn", "red"],
    ["BrownDark", "brown"],
    ["Heather", "gray"],
    ["Platinum", "yellow"],
    ["Turquoise", "turquoise"],
  ])("puts %s in the %s family", (value, family) => {
    expect(colorFamily(value)).toBe(family);
  });

  it("with winter hats only: hair never blocks a backdrop colour, and mostly winter clothes", () => {
    const random = seeded(7);
    let winterClothes = 0;
    const draws = 2000;
    for (let i = 0; i < draws; i++) {
      const avatar = randomAvatar(
        { topType: ["WinterHat1", "WinterHat2"], facialHairType: ["Blank"], hairColor: ["Blue"], hatColor: ["Red"], clotheColor: ["PastelGreen"], backdropColor: ["Blue01", "Red"] },
        random,
      );
      expect(avatar.backdropColor).toBe("Blue01");
      if (["Hoodie", "CollarSweater", "BlazerSweater", "Overall"].includes(avatar.clotheType ?? "")) winterClothes++;
    }
    // 85 % narrowed, and a quarter of the rest land on a winter piece by chance.
    expect(winterClothes / draws).toBeGreaterThan(0.85);
    expect(winterClothes / draws).toBeLessThan(0.95);
  });

  it("stops after the backdrop when no top types are offered", () => {
    expect(randomAvatar({ topType: [], backdropType: ["Circle"] }, seeded(1))).toEqual({ backdropType: "Circle" });
  });
});
