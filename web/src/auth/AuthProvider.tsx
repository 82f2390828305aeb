import { useCallback, useMemo, useRef, useState, type ReactNode } from "react";
import { useLocation } from "react-router";
import { useSessionStore } from "../session/sessionStore";
import { AccountBadge } from "./AccountBadge";
import { AuthContext, sessionSatisfies, type AuthRequestOptions, type AuthService } from "./authService";
import { LoginButton } from "./LoginButton";
import { SignInDialog } from "./SignInDialog";
import { signOut } from "./signOut";

export function isParentAreaPath(pathname: string): boolean {
  return ["/parents", "/parent"].some((prefix) => pathname === prefix || pathname.startsWith(`${prefix}/`));
}

interface OpenRequest {
  targetUserId?: string;
}

/** Provides the sign-in service and draws its overlays: badge, sign-in button and dialog. */
export function AuthProvider({ children }: { children: ReactNode }) {
  const [request, setRequest] = useState<OpenRequest | null>(null);
  // Every request made while the dialog is open shares its one outcome.
  const pending = useRef<Array<(signedIn: boolean) => void>>([]);
  const { pathname } = useLocation();
  const hasSession = useSessionStore((state) => Boolean(state.sessionToken && state.sessionUserId));
  const signedOut = useSessionStore((state) => !state.sessionToken);

  const finish = useCallback((signedIn: boolean) => {
    const waiting = pending.current;
    pending.current = [];
    setRequest(null);
    for (const resolve of waiting) resolve(signedIn);
  }, []);

  const requestAuth = useCallback((options: AuthRequestOptions = {}) => {
    if (sessionSatisfies(useSessionStore.getState(), options.targetUserId)) return Promise.resolve(true);
    return new Promise<boolean>((resolve) => {
      pending.current.push(resolve);
      setRequest((open) => open ?? { targetUserId: options.targetUserId });
    });
  }, []);

  const service = useMemo<AuthService>(
    () => ({
      available: true,
      requestAuth,
      requestParentAuth: () => requestAuth(),
      logoutParentAuth: signOut,
    }),
    [requestAuth],
  );

  return (
    <AuthContext.Provider value={service}>
      {children}
      {hasSession && pathname !== "/" && <AccountBadge onSignOut={signOut} />}
      {signedOut && pathname !== "/" && !isParentAreaPath(pathname) && (
        <LoginButton onClick={() => void requestAuth()} />
      )}
      {request && (
        <SignInDialog
          targetUserId={request.targetUserId}
          onAuthenticated={() => finish(true)}
          onClose={() => finish(false)}
        />
      )}
    </AuthContext.Provider>
  );
}
