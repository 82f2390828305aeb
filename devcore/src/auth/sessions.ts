// Sessions handed out at sign-in. The caller holds the token; the core keeps
// its hash, so sessions survive a restart of the core without the token ever
// lying on disk.
import type { SessionScope } from "../contract.ts";
import type { State, StoredSession, StoredUser } from "../store/state.ts";
import { hashToken, newSessionToken } from "./secrets.ts";

export interface Session {
  record: StoredSession;
  user: StoredUser;
}

export function createSession(state: State, userId: string, scope: SessionScope, now: Date): string {
  const token = newSessionToken();
  state.sessions.push({ tokenHash: hashToken(token), userId, scope, createdAt: now.toISOString() });
  return token;
}

/** The live session of a token: its person must still exist and be active. */
export function findSession(state: State, token: string): Session | undefined {
  const tokenHash = hashToken(token);
  const record = state.sessions.find((session) => session.tokenHash === tokenHash);
  if (!record) return undefined;
  const user = state.users.find((candidate) => candidate.id === record.userId);
  return user?.active ? { record, user } : undefined;
}

export function endSession(state: State, token: string): boolean {
  const tokenHash = hashToken(token);
  const before = state.sessions.length;
  state.sessions = state.sessions.filter((session) => session.tokenHash !== tokenHash);
  return state.sessions.length < before;
}

export function endSessionsOf(state: State, userId: string): void {
  state.sessions = state.sessions.filter((session) => session.userId !== userId);
}
