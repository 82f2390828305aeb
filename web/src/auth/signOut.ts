import { currentCoreClient } from "../runtime/runtimeValues";
import { endSession, useSessionStore } from "../session/sessionStore";

/** Forgets the session at once, then tells the core; the core's answer does not matter. */
export function signOut(): void {
  const token = useSessionStore.getState().sessionToken;
  endSession();
  if (token) currentCoreClient().logoutSession(token).catch(() => undefined);
}
