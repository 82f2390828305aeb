// Which open dialog is on top. Dialogs stack in the order they open, except
// that the sign-in outranks every other dialog: a lost session mid-edit asks
// for the sign-in above the dialog that holds the user's input, and a dialog
// that opens later (or is drawn again into the page) never covers it. The
// order is kept here instead of being left to where each dialog happens to
// sit in the document.
import { create } from "zustand";

export type ModalLayer = "dialog" | "sign-in";

export interface ModalEntry {
  id: number;
  layer: ModalLayer;
}

const LAYER_RANK: Record<ModalLayer, number> = { dialog: 0, "sign-in": 1 };

/** Stacking base of dialogs: above the page's floating badge and sign-in button (z-40). */
export const MODAL_Z_BASE = 50;

/** Bottom to top: by layer, then in the order they opened. */
export function stackOrder(entries: readonly ModalEntry[]): ModalEntry[] {
  return entries
    .map((entry, opened) => ({ entry, opened }))
    .sort((a, b) => LAYER_RANK[a.entry.layer] - LAYER_RANK[b.entry.layer] || a.opened - b.opened)
    .map(({ entry }) => entry);
}

interface ModalStackState {
  /** In the order they opened. */
  entries: ModalEntry[];
  open(id: number, layer: ModalLayer): void;
  close(id: number): void;
}

let lastId = 0;

/** A fresh id for a dialog about to open. */
export function newModalId(): number {
  lastId += 1;
  return lastId;
}

export const useModalStack = create<ModalStackState>()((set) => ({
  entries: [],
  open: (id, layer) =>
    set((state) => ({ entries: [...state.entries.filter((entry) => entry.id !== id), { id, layer }] })),
  close: (id) => set((state) => ({ entries: state.entries.filter((entry) => entry.id !== id) })),
}));

/** Position from the bottom, or -1 for a dialog that is not open. */
export function stackPosition(entries: readonly ModalEntry[], id: number): number {
  return stackOrder(entries).findIndex((entry) => entry.id === id);
}

export function isTopmost(entries: readonly ModalEntry[], id: number): boolean {
  const order = stackOrder(entries);
  return order.length > 0 && order[order.length - 1].id === id;
}
