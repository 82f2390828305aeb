// The avatar as the core stores it: a preset name or a 15-character code that
// holds one list position per feature. The lists are the storage format: a
// value keeps its position for ever and new values are only appended.
import type { AvatarPreset } from "../../contract";

const COLORS = [
  "Black", "Blue01", "Blue02", "Blue03", "Gray01", "Gray02", "Heather", "PastelBlue", "PastelGreen",
  "PastelOrange", "PastelRed", "PastelYellow", "Pink", "Red", "White",
] as const;

export const AVATAR_FEATURES = {
  backdropType: ["Circle", "Diamond", "NoBackdrop"],
  backdropColor: COLORS,
  topType: [
    "NoHair", "Eyepatch", "Hat", "Hijab", "Turban", "WinterHat1", "WinterHat2", "WinterHat3", "WinterHat4",
    "LongHairBigHair", "LongHairBob", "LongHairBun", "LongHairCurly", "LongHairCurvy", "LongHairDreads",
    "LongHairWreath", "LongHairFro", "LongHairFroBand", "LongHairFringe", "LongHairNotTooLong",
    "LongHairShavedSides", "LongHairStraight", "LongHairStraight2", "LongHairStraightStrand", "ShortHairDreads01",
    "ShortHairDreads02", "ShortHairFrizzle", "ShortHairShaggy", "ShortHairShaggyMullet", "ShortHairShortCurly",
    "ShortHairShortFlat", "ShortHairShortRound", "ShortHairShortWaved", "ShortHairSides", "ShortHairTheCaesar",
    "ShortHairTheCaesarSidePart",
  ],
  accessoriesType: ["Blank", "Oval", "Prescription01", "Prescription02", "Round", "Sunglasses", "Wayfarers"],
  hatColor: COLORS,
  hairColor: [
    "Auburn", "Black", "Blonde", "BlondeGolden", "Brown", "BrownDark", "PastelPink", "Blue", "Platinum", "Red", "SilverGray",
  ],
  facialHairType: ["Blank", "BeardLight", "BeardMajestic", "BeardMedium", "MoustacheFancy", "MoustacheMagnum"],
  facialHairColor: ["Auburn", "Black", "Blonde", "BlondeGolden", "Brown", "BrownDark", "Platinum", "Red", "SilverGray"],
  clotheType: [
    "BlazerShirt", "BlazerSweater", "CollarSweater", "GraphicShirt", "Hoodie", "Overall", "ShirtCrewNeck",
    "ShirtScoopNeck", "ShirtVNeck",
  ],
  clotheColor: COLORS,
  graphicType: ["Bat", "Cumbia", "Deer", "Diamond", "Hola", "Pizza", "Resist", "Rosette", "Skull", "SkullOutline"],
  eyeType: ["Close", "Cry", "Default", "Dizzy", "EyeRoll", "Happy", "Hearts", "Side", "Squint", "Surprised", "Wink", "WinkWacky"],
  eyebrowType: [
    "Angry", "AngryNatural", "Default", "DefaultNatural", "FlatNatural", "FrownNatural", "RaisedExcited",
    "RaisedExcitedNatural", "SadConcerned", "SadConcernedNatural", "UnibrowNatural", "UpDown", "UpDownNatural",
  ],
  mouthType: [
    "Concerned", "Default", "Disbelief", "Eating", "Grimace", "Sad", "ScreamOpen", "Serious", "SideChew",
    "SideSmile", "Smile", "Tongue", "Twinkle", "Vomit", "Whistling",
  ],
  skinColor: ["Tanned", "Yellow", "Pale", "Light", "Brown", "DarkBrown", "Black"],
} as const satisfies Record<string, readonly string[]>;

export type AvatarFeature = keyof typeof AVATAR_FEATURES;
export type AvatarOptions = { [K in AvatarFeature]: string };

/** The code's field order. */
export const AVATAR_FIELD_ORDER = Object.keys(AVATAR_FEATURES) as AvatarFeature[];

export const AVATAR_DEFAULTS: AvatarOptions = {
  backdropType: "Diamond",
  backdropColor: "PastelBlue",
  topType: "ShortHairShortFlat",
  accessoriesType: "Prescription02",
  hatColor: "Black",
  hairColor: "Black",
  facialHairType: "BeardLight",
  facialHairColor: "BrownDark",
  clotheType: "BlazerShirt",
  clotheColor: "Heather",
  graphicType: "Bat",
  eyeType: "Side",
  eyebrowType: "Default",
  mouthType: "Default",
  skinColor: "Tanned",
};

export const AVATAR_ALPHABET = "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";

export type AvatarPresetName = AvatarPreset;

export const AVATAR_PRESETS: Record<AvatarPresetName, Partial<AvatarOptions>> = {
  smile: { topType: "ShortHairShortRound", hairColor: "BrownDark", clotheType: "Hoodie", clotheColor: "PastelBlue", eyeType: "Happy", mouthType: "Smile", skinColor: "Light" },
  star: { topType: "LongHairBun", hairColor: "Black", clotheType: "GraphicShirt", clotheColor: "PastelYellow", graphicType: "Diamond", eyeType: "Happy", mouthType: "Twinkle", skinColor: "Tanned" },
  rocket: { topType: "ShortHairShortFlat", hairColor: "Brown", clotheType: "Overall", clotheColor: "Red", eyeType: "Squint", mouthType: "Smile", skinColor: "Light" },
  heart: { topType: "LongHairCurly", hairColor: "Auburn", clotheType: "ShirtScoopNeck", clotheColor: "PastelRed", eyeType: "Hearts", mouthType: "Smile", skinColor: "Brown" },
  sun: { topType: "LongHairFro", hairColor: "Black", clotheType: "ShirtCrewNeck", clotheColor: "PastelOrange", eyeType: "Happy", mouthType: "Twinkle", skinColor: "DarkBrown" },
  moon: { topType: "WinterHat1", hatColor: "Blue03", hairColor: "BrownDark", clotheType: "Hoodie", clotheColor: "Gray02", eyeType: "Close", mouthType: "Smile", skinColor: "Pale" },
  book: { topType: "Hijab", hatColor: "PastelBlue", hairColor: "Black", clotheType: "BlazerSweater", clotheColor: "PastelGreen", eyeType: "Default", mouthType: "Smile", skinColor: "Tanned" },
  game: { topType: "ShortHairDreads01", hairColor: "Black", clotheType: "GraphicShirt", clotheColor: "Blue02", graphicType: "Cumbia", eyeType: "Wink", mouthType: "Tongue", skinColor: "Brown" },
};

export const FALLBACK_AVATAR: AvatarOptions = {
  ...AVATAR_DEFAULTS,
  backdropType: "Circle",
  backdropColor: "PastelBlue",
  topType: "ShortHairShortRound",
  hairColor: "BrownDark",
  accessoriesType: "Blank",
  facialHairType: "Blank",
  clotheType: "Hoodie",
  clotheColor: "PastelBlue",
  eyeType: "Happy",
  eyebrowType: "Default",
  mouthType: "Smile",
  skinColor: "Light",
};

/** The subsets the person editor offers, each kept only where the value exists. */
export const EDITOR_CHOICES: Partial<Record<AvatarFeature, readonly string[]>> = Object.fromEntries(
  (
    [
      ["topType", ["NoHair", "Hat", "Hijab", "Turban", "WinterHat1", "LongHairBob", "LongHairBun", "LongHairCurly", "LongHairFro", "ShortHairDreads01", "ShortHairShortFlat", "ShortHairShortRound", "ShortHairShortWaved"]],
      ["hairColor", ["Black", "BrownDark", "Brown", "Auburn", "Blonde", "BlondeGolden", "Red", "SilverGray"]],
      ["skinColor", ["Pale", "Light", "Yellow", "Tanned", "Brown", "DarkBrown", "Black"]],
      ["eyeType", ["Default", "Happy", "Squint", "Wink", "Surprised", "Side"]],
      ["mouthType", ["Default", "Smile", "Twinkle", "Serious", "Concerned", "Tongue"]],
      ["clotheType", ["Hoodie", "Overall", "ShirtCrewNeck", "ShirtVNeck", "GraphicShirt", "BlazerSweater"]],
      ["clotheColor", ["Blue01", "Blue02", "PastelBlue", "PastelGreen", "PastelOrange", "PastelRed", "PastelYellow", "Pink", "Red", "Gray02"]],
      ["accessoriesType", ["Blank", "Round", "Prescription01", "Prescription02", "Sunglasses", "Wayfarers"]],
      ["backdropType", ["Circle", "NoBackdrop"]],
      ["backdropColor", ["Blue01", "Blue02", "PastelBlue", "PastelGreen", "PastelOrange", "PastelRed", "PastelYellow", "Pink", "Gray02"]],
    ] as Array<[AvatarFeature, string[]]>
  ).map(([feature, values]) => [feature, values.filter((value) => (AVATAR_FEATURES[feature] as readonly string[]).includes(value))]),
);

export function isAvatarCode(value: unknown): value is string {
  return typeof value === "string" && /^[0-9a-zA-Z]{15}$/.test(value);
}

/** Lays the options over the defaults; a Diamond backdrop is drawn as a Circle. */
export function normalizeAvatarOptions(options: Partial<AvatarOptions>): AvatarOptions {
  const merged = { ...AVATAR_DEFAULTS };
  for (const feature of AVATAR_FIELD_ORDER) {
    const value = options[feature];
    if (value) merged[feature] = value;
  }
  if (merged.backdropType === "Diamond") merged.backdropType = "Circle";
  return merged;
}

export function encodeAvatar(options: Partial<AvatarOptions>): string {
  return AVATAR_FIELD_ORDER.map((feature) => {
    const list = AVATAR_FEATURES[feature] as readonly string[];
    let position = list.indexOf(options[feature] || AVATAR_DEFAULTS[feature]);
    if (position < 0) position = list.indexOf(AVATAR_DEFAULTS[feature]);
    return AVATAR_ALPHABET[Math.max(0, position)];
  }).join("");
}

export function decodeAvatar(code: string): AvatarOptions {
  const text = code.trim();
  const options = { ...AVATAR_DEFAULTS };
  AVATAR_FIELD_ORDER.forEach((feature, index) => {
    const list = AVATAR_FEATURES[feature] as readonly string[];
    const character = text[index];
    const position = character === undefined ? -1 : AVATAR_ALPHABET.indexOf(character);
    if (position >= 0 && position < list.length) options[feature] = list[position];
  });
  return options;
}

function isPresetName(value: string): value is AvatarPresetName {
  return Object.hasOwn(AVATAR_PRESETS, value);
}

/** What a stored value draws: a code, a preset, or the fallback avatar. */
export function resolveAvatar(value: string | null | undefined): AvatarOptions {
  if (!value) return { ...FALLBACK_AVATAR };
  if (isAvatarCode(value)) {
    try {
      return normalizeAvatarOptions(decodeAvatar(value));
    } catch {
      return { ...FALLBACK_AVATAR };
    }
  }
  if (isPresetName(value)) return normalizeAvatarOptions(AVATAR_PRESETS[value]);
  return { ...FALLBACK_AVATAR };
}

/** The stored value of an editor choice: always a code. */
export function avatarCodeOf(options: Partial<AvatarOptions>): string {
  return encodeAvatar(normalizeAvatarOptions(options));
}
