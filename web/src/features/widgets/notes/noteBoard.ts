// The rules of the note board: who may add and change notes, which board a
// note goes to, the paper colours and the slight tilt of each note.
import type { NoteBoardItem, NoteColor } from "../../../contract";

export const NOTE_COLORS: readonly NoteColor[] = ["YELLOW", "MINT", "ROSE", "SKY", "LAVENDER", "APRICOT"];

export const NOTE_TEXT_MAX = 180;
export const PLACEHOLDER_MAX = 120;
export const DEFAULT_PLACEHOLDER = "Pizza, Pfannkuchen, Brotdosen-Idee...";

interface ColourLook {
  label: string;
  card: string;
  bar: string;
}

export const COLOUR_LOOKS: Record<NoteColor, ColourLook> = {
  YELLOW: { label: "Gelb", card: "bg-yellow-100", bar: "bg-yellow-400" },
  MINT: { label: "Mint", card: "bg-emerald-100", bar: "bg-emerald-400" },
  ROSE: { label: "Rosa", card: "bg-rose-100", bar: "bg-rose-400" },
  SKY: { label: "Hellblau", card: "bg-sky-100", bar: "bg-sky-400" },
  LAVENDER: { label: "Lavendel", card: "bg-violet-100", bar: "bg-violet-400" },
  APRICOT: { label: "Apricot", card: "bg-orange-100", bar: "bg-orange-400" },
};

/** An accent outside the table draws a yellow bar. */
export function accentBar(accent: string): string {
  return (COLOUR_LOOKS[accent as NoteColor] ?? COLOUR_LOOKS.YELLOW).bar;
}

export function noteCard(color: string): string {
  return (COLOUR_LOOKS[color as NoteColor] ?? COLOUR_LOOKS.YELLOW).card;
}

const TILTS = [-1.5, 1, -0.75, 1.25, -1, 0.5];

/** Degrees of the note at this place of the list; the seventh tilts like the first. */
export function tiltOf(index: number): number {
  return TILTS[index % TILTS.length];
}

/** One of the six paper colours, uniformly; `random` returns a number in [0, 1). */
export function randomNoteColor(random: () => number = Math.random): NoteColor {
  return NOTE_COLORS[Math.min(NOTE_COLORS.length - 1, Math.floor(random() * NOTE_COLORS.length))];
}

export function boardIdOf(settingsBoardId: string | undefined, dataBoardId: string | undefined): string {
  return settingsBoardId || dataBoardId || "";
}

export interface BoardViewer {
  sessionToken: string | null;
  canManageNoteBoard: boolean;
  actorUserId: string | null;
}

export function isModerator(viewer: BoardViewer): boolean {
  return Boolean(viewer.sessionToken) && viewer.canManageNoteBoard;
}

/** Anonymous boards take notes from anyone; a personal dashboard's person may always add. */
export function mayAddNote(viewer: BoardViewer, allowAnonymous: boolean): boolean {
  return allowAnonymous || isModerator(viewer) || Boolean(viewer.actorUserId);
}

export function mayEditNote(viewer: BoardViewer, note: Pick<NoteBoardItem, "createdByUserId">): boolean {
  return note.createdByUserId === null || isModerator(viewer) || note.createdByUserId === viewer.actorUserId;
}
