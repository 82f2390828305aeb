// The moment's sign-in and the live connection state of this page. Nothing
// here is written to disk: a reload ends every session.
import { create } from "zustand";
import type { SessionScope } from "../contract";
import { readKioskSessionId } from "./kioskSessionId";

export type EventSocketStatus = "connecting" | "open" | "closed";

export interface SessionState {
  sessionToken: string | null;
  sessionUserId: string | null;
  sessionScope: SessionScope | null;
  kioskSessionId: string;
  recognizedProfileId: string | null;
  recognizedProfileExpiresAt: number | null;
  eventSocketStatus: EventSocketStatus;
  lastUiEventName: string | null;
  lastUiEventAt: string | null;
  lastUiGestureSummary: string | null;
  setSession(token: string | null, userId: string | null, scope: SessionScope | null): void;
  /** A non-empty token makes a parent session; (null, null) ends any session. */
  setParentSession(token: string | null, userId: string | null): void;
  setRecognizedProfile(userId: string | null, expiresAt: number | null): void;
  setEventSocketStatus(status: EventSocketStatus): void;
  setLastUiEvent(name: string | null, at: string | null, gestureSummary?: string | null): void;
}

export const useSessionStore = create<SessionState>()((set) => ({
  sessionToken: null,
  sessionUserId: null,
  sessionScope: null,
  kioskSessionId: readKioskSessionId(),
  recognizedProfileId: null,
  recognizedProfileExpiresAt: null,
  eventSocketStatus: "closed",
  lastUiEventName: null,
  lastUiEventAt: null,
  lastUiGestureSummary: null,
  setSession: (sessionToken, sessionUserId, sessionScope) => set({ sessionToken, sessionUserId, sessionScope }),
  setParentSession: (sessionToken, sessionUserId) =>
    set({ sessionToken, sessionUserId, sessionScope: sessionToken ? "PARENT" : null }),
  setRecognizedProfile: (recognizedProfileId, recognizedProfileExpiresAt) =>
    set({ recognizedProfileId, recognizedProfileExpiresAt }),
  setEventSocketStatus: (eventSocketStatus) => set({ eventSocketStatus }),
  setLastUiEvent: (lastUiEventName, lastUiEventAt, lastUiGestureSummary = null) =>
    set({ lastUiEventName, lastUiEventAt, lastUiGestureSummary }),
}));

/** Ends the session, as sign-out, a lost session and the parent pages do. */
export function endSession(): void {
  useSessionStore.getState().setParentSession(null, null);
}

/** "A parent session": a non-empty token with scope PARENT. */
export function isParentSession(state: Pick<SessionState, "sessionToken" | "sessionScope">): boolean {
  return Boolean(state.sessionToken) && state.sessionScope === "PARENT";
}
