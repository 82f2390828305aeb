// The one sign-in service of the UI: pages ask it for a signed-in person
// instead of building their own sign-in.
import { createContext, useContext } from "react";
import type { SessionState } from "../session/sessionStore";

export interface AuthRequestOptions {
  targetUserId?: string;
}

export interface AuthService {
  available: boolean;
  requestAuth(options?: AuthRequestOptions): Promise<boolean>;
  /**
   * Where a parent is needed: answered at once only by a parent's session;
   * with a child's session held it opens the sign-in too, and resolves true
   * only when a parent signed in.
   */
  requestParentAuth(): Promise<boolean>;
  logoutParentAuth(): void;
}

/** Outside the provider: nobody can sign in, and sign-out does nothing. */
export const UNAVAILABLE_AUTH: AuthService = {
  available: false,
  requestAuth: async () => false,
  requestParentAuth: async () => false,
  logoutParentAuth: () => undefined,
};

export const AuthContext = createContext<AuthService>(UNAVAILABLE_AUTH);

export function useAuth(): AuthService {
  return useContext(AuthContext);
}

/**
 * Whether the session held already answers a request: a parent session
 * answers every request, any session one without a target, and a person's own
 * session a request for that person.
 */
export function sessionSatisfies(
  session: Pick<SessionState, "sessionToken" | "sessionUserId" | "sessionScope">,
  targetUserId: string | undefined,
): boolean {
  if (!session.sessionToken) return false;
  if (session.sessionScope === "PARENT" || targetUserId === undefined) return true;
  return session.sessionScope === "SELF" && session.sessionUserId === targetUserId;
}
