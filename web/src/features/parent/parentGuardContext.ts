import { createContext, useContext } from "react";

/** True below the parent guard: the guard itself answers a missing session there. */
export const ParentGuardContext = createContext(false);

export function useInsideParentGuard(): boolean {
  return useContext(ParentGuardContext);
}
