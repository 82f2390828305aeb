// Whether the dashboards' anchor navigation is docked at the top; the badge,
// the sign-in button and the home toolbar shrink while it is.
import { create } from "zustand";

interface NavDockState {
  navDocked: boolean;
  setNavDocked(value: boolean): void;
}

export const useNavDockStore = create<NavDockState>()((set, get) => ({
  navDocked: false,
  setNavDocked: (value) => {
    if (get().navDocked !== value) set({ navDocked: value });
  },
}));
