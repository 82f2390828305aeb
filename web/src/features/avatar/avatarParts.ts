// The illustration library's drawings, one module per hair style, piece of
// clothing, accessory and facial expression, so that a screen loads only the
// pieces its avatars wear instead of every drawing of the library. The
// library's own entry selects among all of them at run time and would bring
// them all; its single-piece modules lie in its dist folder, outside what the
// package exports, so they are found by path here.
import type { ComponentType, ReactNode } from "react";
import { resolveAvatar, type AvatarOptions } from "./avatarCode";

export type PartComponent = ComponentType<{ children?: ReactNode }>;
type PartModule = { default: PartComponent };
type Loaders = Record<string, () => Promise<PartModule>>;

// Globs are resolved by the bundler at build time; each matched file becomes its own chunk.
const topModules = import.meta.glob<PartModule>(
  // Not the selectors and the two styles the library has beyond the avatar code's list.
  ["./top/*.js", "!./top/index.js", "!./top/HairColor.js", "!./top/HatColor.js", "!./top/LongHairFrida.js", "!./top/LongHairMiaWallace.js"],
  { base: "../../../node_modules/@vierweb/avataaars/dist/avatar" },
);
const accessoryModules = import.meta.glob<PartModule>(["./top/accessories/*.js", "!./top/accessories/index.js", "!./top/accessories/Kurt.js"], {
  base: "../../../node_modules/@vierweb/avataaars/dist/avatar",
});
const clotheModules = import.meta.glob<PartModule>(["./clothes/*.js", "!./clothes/index.js", "!./clothes/Colors.js", "!./clothes/Graphics.js"], {
  base: "../../../node_modules/@vierweb/avataaars/dist/avatar",
});
const eyeModules = import.meta.glob<PartModule>(["./face/eyes/*.js", "!./face/eyes/index.js"], {
  base: "../../../node_modules/@vierweb/avataaars/dist/avatar",
});
const eyebrowModules = import.meta.glob<PartModule>(["./face/eyebrow/*.js", "!./face/eyebrow/index.js"], {
  base: "../../../node_modules/@vierweb/avataaars/dist/avatar",
});
const mouthModules = import.meta.glob<PartModule>(["./face/mouth/*.js", "!./face/mouth/index.js"], {
  base: "../../../node_modules/@vierweb/avataaars/dist/avatar",
});

/** "…/top/LongHairBun.js" → "LongHairBun". */
function byValue(modules: Loaders): Loaders {
  return Object.fromEntries(Object.entries(modules).map(([path, load]) => [path.replace(/^.*\/|\.js$/g, ""), load]));
}

const LOADERS = {
  top: byValue(topModules),
  accessories: byValue(accessoryModules),
  clothe: byValue(clotheModules),
  eyes: byValue(eyeModules),
  eyebrow: byValue(eyebrowModules),
  mouth: byValue(mouthModules),
};

export type PartKind = keyof typeof LOADERS;
export type AvatarParts = Record<PartKind, PartComponent>;

/**
 * Values of ours that the library lacks, drawn with a near one of its own
 * and completed by our shapes (AvatarExtras).
 */
const LIBRARY_BASE: Record<string, string> = {
  LongHairWreath: "LongHairStraight",
  LongHairFringe: "LongHairNotTooLong",
  Oval: "Blank",
  SideChew: "Serious",
  SideSmile: "Serious",
  Whistling: "Serious",
  Blue: "Platinum",
};

/** The library's name for one of our values. */
export const libraryValue = (value: string): string => LIBRARY_BASE[value] ?? value;

/** Which library piece draws each part; a value the library does not have falls back to its default piece. */
export function partValues(options: AvatarOptions): Record<PartKind, string> {
  return {
    top: libraryValue(options.topType),
    accessories: libraryValue(options.accessoriesType),
    clothe: libraryValue(options.clotheType),
    eyes: libraryValue(options.eyeType),
    eyebrow: libraryValue(options.eyebrowType),
    mouth: libraryValue(options.mouthType),
  };
}

const DEFAULT_PIECE: Record<PartKind, string> = {
  top: "ShortHairShortFlat",
  accessories: "Blank",
  clothe: "BlazerShirt",
  eyes: "Default",
  eyebrow: "Default",
  mouth: "Default",
};

const pieces = new Map<string, Promise<PartComponent>>();
const loadedPieces = new Map<string, PartComponent>();

function loadPiece(kind: PartKind, value: string): Promise<PartComponent> {
  const known = value in LOADERS[kind] ? value : DEFAULT_PIECE[kind];
  const key = `${kind}/${known}`;
  let piece = pieces.get(key);
  if (!piece) {
    piece = LOADERS[kind][known]().then((module) => {
      loadedPieces.set(key, module.default);
      return module.default;
    });
    // A failed load may be tried again by the next avatar that needs it.
    piece.catch(() => pieces.delete(key));
    pieces.set(key, piece);
  }
  return piece;
}

function pieceNow(kind: PartKind, value: string): PartComponent | undefined {
  const known = value in LOADERS[kind] ? value : DEFAULT_PIECE[kind];
  return loadedPieces.get(`${kind}/${known}`);
}

const KINDS = Object.keys(LOADERS) as PartKind[];

/** Starts loading what these options draw; resolves with the pieces. */
export async function loadAvatarParts(options: AvatarOptions): Promise<AvatarParts> {
  const values = partValues(options);
  const loaded = await Promise.all(KINDS.map((kind) => loadPiece(kind, values[kind])));
  return Object.fromEntries(KINDS.map((kind, index) => [kind, loaded[index]])) as AvatarParts;
}

/** The pieces when every one of them has arrived already, else undefined. */
export function avatarPartsNow(options: AvatarOptions): AvatarParts | undefined {
  const values = partValues(options);
  const parts: Partial<AvatarParts> = {};
  for (const kind of KINDS) {
    const piece = pieceNow(kind, values[kind]);
    if (!piece) return undefined;
    parts[kind] = piece;
  }
  return parts as AvatarParts;
}

/** Starts loading the pieces of these stored avatar values, for a screen about to show them. */
export function preloadAvatars(values: ReadonlyArray<string | null>): void {
  for (const value of values) loadAvatarParts(resolveAvatar(value)).catch(() => undefined);
}
