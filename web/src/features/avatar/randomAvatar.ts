// The editor's "Zufall": a random avatar that looks put together. Colours
// that already show (clothes, hat, hair, beard) are avoided for the backdrop.
import { AVATAR_FEATURES, type AvatarFeature, type AvatarOptions } from "./avatarCode";

export type AvatarRestrictions = Partial<Record<AvatarFeature, readonly string[]>>;
export type RandomSource = () => number;

const WINTER_CLOTHES = ["Hoodie", "CollarSweater", "BlazerSweater", "Overall"];
const HAT_CLOTHES = ["Hoodie", "GraphicShirt", "ShirtCrewNeck", "ShirtVNeck", "ShirtScoopNeck", "Overall"];

/** The colour family of a value, by its lower-case name; the first match wins. */
export function colorFamily(value: string): string {
  const name = value.toLowerCase();
  const families: Array<[string, string[]]> = [
    ["red", ["red", "auburn"]],
    ["blue", ["blue"]],
    ["green", ["green"]],
    ["yellow", ["yellow", "blonde", "platinum"]],
    ["pink", ["pink"]],
    ["gray", ["gray", "grey", "heather", "silver"]],
    ["black", ["black"]],
    ["white", ["white"]],
    ["orange", ["orange"]],
    ["brown", ["brown"]],
  ];
  return families.find(([, words]) => words.some((word) => name.includes(word)))?.[0] ?? name;
}

export function randomAvatar(restrictions: AvatarRestrictions = {}, random: RandomSource = Math.random): Partial<AvatarOptions> {
  const candidates = (feature: AvatarFeature): readonly string[] =>
    restrictions[feature] ?? (feature === "facialHairColor" ? AVATAR_FEATURES.hairColor : AVATAR_FEATURES[feature]);
  const pick = <T,>(list: readonly T[]): T => list[Math.min(list.length - 1, Math.floor(random() * list.length))];
  const chance = (p: number) => random() < p;
  const result: Partial<AvatarOptions> = {};

  const backdrops = candidates("backdropType");
  if (backdrops.length > 0) result.backdropType = pick(backdrops);
  const tops = candidates("topType");
  if (tops.length === 0) return result;
  const top = pick(tops);
  result.topType = top;
  const short = top.startsWith("ShortHair") || top === "NoHair" || top === "Eyepatch";
  const long = top.startsWith("LongHair");
  const winterHat = top.startsWith("WinterHat");
  const hat = top === "Hat" || winterHat;
  const hijab = top === "Hijab";

  let hairColor = "BrownDark";
  const hairColors = candidates("hairColor");
  if (hairColors.length > 0) {
    const pink = hairColors.filter((color) => color.toLowerCase().includes("pink"));
    const others = hairColors.filter((color) => !color.toLowerCase().includes("pink"));
    if (pink.length > 0 && chance(long ? 0.15 : 0.02)) hairColor = pick(pink);
    else hairColor = pick(others.length > 0 ? others : hairColors);
  }
  result.hairColor = hairColor;

  let hatColor = "Black";
  const hatColors = candidates("hatColor");
  if (hat && hatColors.length > 0) {
    hatColor = pick(hatColors);
    result.hatColor = hatColor;
  }

  const facialTypes = candidates("facialHairType");
  if (facialTypes.length > 0) {
    let p = hijab ? 0.005 : short ? 0.4 : long ? 0.15 : 0.25;
    if (hairColor.toLowerCase().includes("pink")) p = 0.03;
    const beards = facialTypes.filter((type) => type !== "Blank");
    if (chance(p) && beards.length > 0) {
      result.facialHairType = pick(beards);
      const facialColors = candidates("facialHairColor");
      if (facialColors.includes(hairColor) && chance(0.85)) result.facialHairColor = hairColor;
      else result.facialHairColor = facialColors.length > 0 ? pick(facialColors) : hairColor;
    } else {
      result.facialHairType = "Blank";
      result.facialHairColor = "Blank";
    }
  }

  const clothes = candidates("clotheType");
  if (clothes.length > 0) {
    let list = clothes;
    if (chance(0.85)) {
      const narrowed = winterHat ? clothes.filter((c) => WINTER_CLOTHES.includes(c)) : top === "Hat" ? clothes.filter((c) => HAT_CLOTHES.includes(c)) : clothes;
      list = narrowed.length > 0 ? narrowed : clothes;
    }
    result.clotheType = pick(list);
  }

  const clotheColors = candidates("clotheColor");
  if (clotheColors.length > 0) {
    result.clotheColor = hat && clotheColors.includes(hatColor) && chance(0.35) ? hatColor : pick(clotheColors);
  }

  for (const feature of ["accessoriesType", "graphicType", "eyeType", "eyebrowType", "mouthType", "skinColor"] as const) {
    const list = candidates(feature);
    if (list.length > 0) result[feature] = pick(list);
  }

  const backdropColors = candidates("backdropColor");
  if (backdropColors.length > 0) {
    const used = new Set<string>();
    const note = (value: string | undefined) => {
      if (value && value !== "Blank") used.add(colorFamily(value));
    };
    note(result.clotheColor);
    if (hat) note(hatColor);
    if (!hijab && !winterHat && top !== "NoHair" && top !== "Eyepatch") note(hairColor);
    if (result.facialHairType && result.facialHairType !== "Blank") note(result.facialHairColor);
    const free = backdropColors.filter((color) => !used.has(colorFamily(color)));
    result.backdropColor = pick(free.length > 0 ? free : backdropColors);
  }
  return result;
}
