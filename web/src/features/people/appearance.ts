// What the appearance editor offers: colours, themes, and the avatar's option
// pickers with their German labels and swatch colours.
import type { Theme, User } from "../../contract";

export type AppearanceValue = Pick<User, "avatar" | "color" | "theme" | "backgroundColor">;

export const DEFAULT_ACCENT = "#2563eb";
export const DEFAULT_BACKGROUND = "#f8fafc";

export const ACCENT_SWATCHES = ["#2563eb", "#16a34a", "#dc2626", "#ca8a04", "#7c3aed", "#0891b2"] as const;
export const BACKGROUND_SWATCHES = ["#f8fafc", "#ecfeff", "#f0fdf4", "#fefce8", "#fdf2f8", "#f5f3ff"] as const;

export const THEME_CHOICES: ReadonlyArray<{ value: Theme; label: string }> = [
  { value: "SYSTEM", label: "Automatisch" },
  { value: "LIGHT", label: "Hell" },
  { value: "DARK", label: "Dunkel" },
];

export function sameColor(a: string | null | undefined, b: string): boolean {
  return typeof a === "string" && a.toLowerCase() === b.toLowerCase();
}

export type AvatarPickerField =
  | "topType"
  | "hairColor"
  | "skinColor"
  | "eyeType"
  | "mouthType"
  | "clotheType"
  | "clotheColor"
  | "accessoriesType"
  | "backdropType"
  | "backdropColor";

export const AVATAR_PICKERS: ReadonlyArray<{ field: AvatarPickerField; heading: string; kind: "text" | "swatch" }> = [
  { field: "topType", heading: "Haare und Kopfbedeckung", kind: "text" },
  { field: "hairColor", heading: "Haarfarbe", kind: "swatch" },
  { field: "skinColor", heading: "Haut", kind: "swatch" },
  { field: "eyeType", heading: "Augen", kind: "text" },
  { field: "mouthType", heading: "Mund", kind: "text" },
  { field: "clotheType", heading: "Kleidung", kind: "text" },
  { field: "clotheColor", heading: "Kleidungsfarbe", kind: "swatch" },
  { field: "accessoriesType", heading: "Accessoires", kind: "text" },
  { field: "backdropType", heading: "Avatar-Hintergrund", kind: "text" },
  { field: "backdropColor", heading: "Avatar-Hintergrundfarbe", kind: "swatch" },
];

const OPTION_LABELS: Record<string, string> = {
  NoHair: "Keine Haare",
  Hat: "Kappe",
  Hijab: "Hijab",
  Turban: "Turban",
  WinterHat1: "Wintermütze",
  LongHairBob: "Bob",
  LongHairBun: "Dutt",
  LongHairCurly: "Locken",
  LongHairFro: "Fro",
  ShortHairDreads01: "Kurze Dreads",
  ShortHairShortFlat: "Kurz glatt",
  ShortHairShortRound: "Kurz rund",
  ShortHairShortWaved: "Kurz gewellt",
  Default: "Normal",
  Happy: "Fröhlich",
  Squint: "Zusammengekniffen",
  Wink: "Zwinkern",
  Surprised: "Überrascht",
  Side: "Zur Seite",
  Smile: "Lächeln",
  Twinkle: "Strahlen",
  Serious: "Ernst",
  Concerned: "Besorgt",
  Tongue: "Zunge",
  Hoodie: "Hoodie",
  Overall: "Latzhose",
  ShirtCrewNeck: "T-Shirt",
  ShirtVNeck: "V-Ausschnitt",
  GraphicShirt: "Motivshirt",
  BlazerSweater: "Blazer",
  Blank: "Keine",
  Round: "Rund",
  Prescription01: "Brille 1",
  Prescription02: "Brille 2",
  Sunglasses: "Sonnenbrille",
  Wayfarers: "Wayfarer",
  Circle: "Kreis",
  NoBackdrop: "Kein Hintergrund",
};

/** The German label of a text option; an unlabelled value is spelled out from its name. */
export function optionLabel(value: string): string {
  if (Object.hasOwn(OPTION_LABELS, value)) return OPTION_LABELS[value];
  return value.replace(/([a-z])(?=[A-Z])/g, "$1 ").replace(/0/g, " ");
}

// One table for hair, skin, clothes and backdrop: the same name, the same swatch.
const SWATCH_COLORS: Record<string, string> = {
  Auburn: "#a55728",
  Black: "#2c1b18",
  Blonde: "#d6b370",
  BlondeGolden: "#d6b370",
  Brown: "#724133",
  BrownDark: "#4a312c",
  Red: "#c93305",
  SilverGray: "#e8e1e1",
  Pale: "#f5d7b9",
  Light: "#edb98a",
  Yellow: "#f8d25c",
  Tanned: "#fd9841",
  DarkBrown: "#614335",
  Blue01: "#25557c",
  Blue02: "#5199e4",
  Gray02: "#929598",
  PastelBlue: "#b1e2ff",
  PastelGreen: "#a7ffc4",
  PastelOrange: "#ffdeb5",
  PastelRed: "#ffafb9",
  PastelYellow: "#ffffb1",
  Pink: "#ff488e",
};

export function swatchColor(value: string): string {
  return Object.hasOwn(SWATCH_COLORS, value) ? SWATCH_COLORS[value] : "#e2e8f0";
}
