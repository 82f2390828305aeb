import { useCallback, useEffect, useLayoutEffect, useMemo, useRef, useState, type ReactNode } from "react";
import { useLocation } from "react-router";
import { isParentSession, useSessionStore } from "../session/sessionStore";
import { AccountBadge } from "./AccountBadge";
import { AuthContext, sessionSatisfies, type AuthRequestOptions, type AuthService } from "./authService";
import { LoginButton } from "./LoginButton";
import { lazyNamed, useLazyReady } from "../lib/lazyNamed";
import type { SignInDialogProps } from "./SignInDialog";
import { signOut } from "./signOut";

// The dialog with its keypad and passkey library loads when first asked for,
// not with the first screen.
const SignInDialog = lazyNamed<SignInDialogProps, typeof import("./SignInDialog")>(() => import("./SignInDialog"), "SignInDialog");

export function isParentAreaPath(pathname: string): boolean {
  return ["/parents", "/parent"].some((prefix) => pathname === prefix || pathname.startsWith(`${prefix}/`));
}

interface OpenRequest {
  targetUserId?: string;
}

interface PendingRequest {
  resolve(signedIn: boolean): void;
  /** Answered true only by a parent's session: a child's does not count where a parent is needed. */
  parent: boolean;
  /** The page that asked; its request ends when the page is left. */
  pathname: string;
}

/** Provides the sign-in service and draws its overlays: badge, sign-in button and dialog. */
export function AuthProvider({ children }: { children: ReactNode }) {
  const [request, setRequest] = useState<OpenRequest | null>(null);
  // Every request made while the dialog is open shares its one outcome.
  const pending = useRef<PendingRequest[]>([]);
  const { pathname } = useLocation();
  const currentPath = useRef(pathname);
  const hasSession = useSessionStore((state) => Boolean(state.sessionToken && state.sessionUserId));
  const signedOut = useSessionStore((state) => !state.sessionToken);
  const dialogReady = useLazyReady(SignInDialog, request !== null);

  const finish = useCallback((signedIn: boolean) => {
    const waiting = pending.current;
    pending.current = [];
    setRequest(null);
    const parentNow = isParentSession(useSessionStore.getState());
    for (const entry of waiting) entry.resolve(signedIn && (!entry.parent || parentNow));
  }, []);

  const open = useCallback((options: AuthRequestOptions, parent: boolean) => {
    return new Promise<boolean>((resolve) => {
      pending.current.push({ resolve, parent, pathname: currentPath.current });
      setRequest((shown) => shown ?? { targetUserId: options.targetUserId });
    });
  }, []);

  const requestAuth = useCallback(
    (options: AuthRequestOptions = {}) =>
      sessionSatisfies(useSessionStore.getState(), options.targetUserId) ? Promise.resolve(true) : open(options, false),
    [open],
  );

  const requestParentAuth = useCallback(
    () => (isParentSession(useSessionStore.getState()) ? Promise.resolve(true) : open({}, true)),
    [open],
  );

  // Before any page's own effects, so that a request made while a new page
  // mounts counts as that page's.
  useLayoutEffect(() => {
    currentPath.current = pathname;
  }, [pathname]);

  // A sign-in asked for by a page that is gone (the profile page's return
  // home, any navigation) closes, and the action waiting on it is dropped.
  useEffect(() => {
    const left = pending.current.filter((entry) => entry.pathname !== pathname);
    if (left.length === 0) return;
    pending.current = pending.current.filter((entry) => entry.pathname === pathname);
    if (pending.current.length === 0) setRequest(null);
    for (const entry of left) entry.resolve(false);
  }, [pathname]);

  const service = useMemo<AuthService>(
    () => ({
      available: true,
      requestAuth,
      requestParentAuth,
      logoutParentAuth: signOut,
    }),
    [requestAuth, requestParentAuth],
  );

  return (
    <AuthContext.Provider value={service}>
      {children}
      {hasSession && pathname !== "/" && <AccountBadge onSignOut={signOut} />}
      {signedOut && pathname !== "/" && !isParentAreaPath(pathname) && (
        <LoginButton onClick={() => void requestAuth()} />
      )}
      {request && dialogReady && (
        <SignInDialog
          targetUserId={request.targetUserId}
          onAuthenticated={() => finish(true)}
          onClose={() => finish(false)}
        />
      )}
    </AuthContext.Provider>
  );
}
