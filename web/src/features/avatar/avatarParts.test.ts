import { describe, expect, it } from "vitest";
import { resolveAvatar } from "./avatarCode";
import { avatarPartsNow, loadAvatarParts, partValues, type AvatarParts } from "./avatarParts";

/** The library's own name of each loaded piece. */
const pieceNames = (parts: AvatarParts) =>
  Object.fromEntries(Object.entries(parts).map(([kind, piece]) => [kind, (piece as unknown as { optionValue: string }).optionValue]));

describe("avatar pieces", () => {
  it.each([
    ["LongHairWreath", "top", "LongHairStraight"],
    ["LongHairFringe", "top", "LongHairNotTooLong"],
    ["Oval", "accessories", "Blank"],
    ["SideSmile", "mouth", "Serious"],
    ["Whistling", "mouth", "Serious"],
    ["Hijab", "top", "Hijab"],
  ] as const)("draws our %s with the library's piece of %s %s", (value, kind, piece) => {
    const options = resolveAvatar(null);
    const field = { top: "topType", accessories: "accessoriesType", mouth: "mouthType" }[kind];
    expect(partValues({ ...options, [field]: value })[kind]).toBe(piece);
  });

  it("loads just the pieces an avatar wears, and has them at hand afterwards", async () => {
    const rocket = resolveAvatar("rocket");
    expect(avatarPartsNow(rocket)).toBeUndefined();
    const parts = await loadAvatarParts(rocket);
    expect(pieceNames(parts)).toEqual({
      top: "ShortHairShortFlat",
      accessories: "Prescription02",
      clothe: "Overall",
      eyes: "Squint",
      eyebrow: "Default",
      mouth: "Smile",
    });
    expect(avatarPartsNow(rocket)).toEqual(parts);
  });

  it("falls back to the default piece for a value the library has no drawing of", async () => {
    const parts = await loadAvatarParts({ ...resolveAvatar(null), clotheType: "Kimono", eyeType: "Laser" });
    expect(pieceNames(parts)).toMatchObject({ clothe: "BlazerShirt", eyes: "Default" });
  });
});
