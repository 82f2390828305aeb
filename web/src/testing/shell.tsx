// Component tests of the application shell: a stand-in core behind the page's
// fetch, and the shell's providers around the component under test.
import { QueryClientProvider } from "@tanstack/react-query";
import { act, cleanup, render } from "@testing-library/react";
import { useEffect, type ReactNode } from "react";
import { MemoryRouter } from "react-router";
import { vi } from "vitest";
import { recordingFetch, type FakeReply, type RecordedRequest } from "../api/testing/recordingFetch";
import { createQueryClient } from "../app/queryClient";
import { AuthProvider } from "../auth/AuthProvider";
// The sign-in dialog loads on first use; loaded with the test, its module is
// compiled before any test starts waiting for the dialog to open.
import "../auth/SignInDialog";
import { UNAVAILABLE_AUTH, useAuth, type AuthService } from "../auth/authService";
import { sampleProfile, sampleUser } from "../contract/testing/samples";
import { usePermissionStore } from "../session/permissionStore";
import { useSessionStore } from "../session/sessionStore";

export const PROFILES = [
  { ...sampleProfile(), id: "user-anna", displayName: "Anna", role: "PARENT" },
  { ...sampleProfile(), id: "user-ben", displayName: "Ben", role: "CHILD" },
  { ...sampleProfile(), id: "user-lena", displayName: "Lena", role: "CHILD" },
];

export const ANNA = { ...sampleUser(), permissions: ["admin"] };

type Answer = (request: RecordedRequest) => FakeReply | undefined;

/** The core's answers by method and path below /api/v1; `answer` may override any of them. */
export function installFakeCore(answer: Answer = () => undefined) {
  const core = recordingFetch((request) => {
    const own = answer(request);
    if (own) return own;
    const path = `${request.method} ${new URL(request.url).pathname.replace("/api/v1", "")}`;
    switch (path) {
      case "GET /profiles":
        return { body: { data: PROFILES, meta: { count: PROFILES.length } } };
      case "GET /users":
        return { body: { data: [ANNA] } };
      case "DELETE /auth/session":
        return { body: { data: { loggedOut: true } } };
      default:
        return { body: { data: null } };
    }
  });
  vi.stubGlobal("fetch", core.fetchImpl);
  return core;
}

export function renderInShell(ui: ReactNode, path = "/calendar") {
  const queryClient = createQueryClient();
  return render(
    <QueryClientProvider client={queryClient}>
      <MemoryRouter initialEntries={[path]}>
        <AuthProvider>{ui}</AuthProvider>
      </MemoryRouter>
    </QueryClientProvider>,
  );
}

let service: AuthService = UNAVAILABLE_AUTH;

/** Hands the sign-in service of the rendered shell to the test. */
function ServiceProbe() {
  const current = useAuth();
  useEffect(() => {
    service = current;
  }, [current]);
  return null;
}

/** The shell with its sign-in service handed to the test, beside `ui` when given. */
export function renderSignInShell(path?: string, ui?: ReactNode) {
  return renderInShell(
    <>
      <ServiceProbe />
      {ui}
    </>,
    path,
  );
}

export const signInService = (): AuthService => service;

/** Starts a sign-in request; its promise stays outside act, since it may stay open. */
export function requestSignIn(start: (auth: AuthService) => Promise<boolean>): Promise<boolean> {
  let outcome!: Promise<boolean>;
  act(() => {
    outcome = start(service);
  });
  return outcome;
}

export function resetShell() {
  service = UNAVAILABLE_AUTH;
  cleanup();
  useSessionStore.getState().setParentSession(null, null);
  usePermissionStore.getState().clearPermissions();
  vi.unstubAllGlobals();
}
