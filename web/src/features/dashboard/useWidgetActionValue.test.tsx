// @vitest-environment jsdom
import { QueryClient, QueryClientProvider } from "@tanstack/react-query";
import { act, renderHook } from "@testing-library/react";
import type { ReactNode } from "react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { AuthContext, type AuthService } from "../../auth/authService";
import { applyRuntimeConfig } from "../../runtime/runtimeValues";
import { usePermissionStore } from "../../session/permissionStore";
import { useSessionStore } from "../../session/sessionStore";
import { useWidgetActionValue } from "./useWidgetActionValue";

const fetchMock = vi.fn();

function setup(auth: Partial<AuthService>) {
  const service: AuthService = {
    available: true,
    requestAuth: vi.fn().mockResolvedValue(false),
    requestParentAuth: vi.fn().mockResolvedValue(false),
    logoutParentAuth: vi.fn(),
    ...auth,
  };
  const client = new QueryClient();
  const wrapper = ({ children }: { children: ReactNode }) => (
    <QueryClientProvider client={client}>
      <AuthContext.Provider value={service}>{children}</AuthContext.Provider>
    </QueryClientProvider>
  );
  const hook = renderHook(
    () => useWidgetActionValue({ scope: { type: "USER", userId: "ben" }, sessionToken: null, actorUserId: "ben" }),
    { wrapper },
  );
  return { hook, service };
}

const task = { id: "t1" };

beforeEach(() => {
  fetchMock.mockReset();
  fetchMock.mockResolvedValue(new Response(JSON.stringify({ data: task }), { status: 500 }));
  vi.stubGlobal("fetch", fetchMock);
  applyRuntimeConfig({ coreHttpUrl: "http://core.test/api/v1", coreWsUrl: "ws://core.test/ws", basePath: "" });
  usePermissionStore.setState({ permissions: { ben: ["task.complete"], lena: ["task.complete"] } });
});
afterEach(() => {
  vi.unstubAllGlobals();
  act(() => useSessionStore.getState().setSession(null, null, null));
});

describe("widget actions on a person's dashboard", () => {
  it("asks that person to sign in when another person's own session is held, and sends nothing before", async () => {
    act(() => useSessionStore.getState().setSession("tok-lena", "lena", "SELF"));
    const { hook, service } = setup({});
    await act(() => hook.result.current.onCompleteTask("t1"));
    expect(service.requestAuth).toHaveBeenCalledWith({ targetUserId: "ben" });
    expect(fetchMock).not.toHaveBeenCalled();
  });

  it("acts at once with that person's own session, sending its token", async () => {
    act(() => useSessionStore.getState().setSession("tok-ben", "ben", "SELF"));
    const { hook, service } = setup({});
    await act(() => hook.result.current.onCompleteTask("t1"));
    expect(service.requestAuth).not.toHaveBeenCalled();
    const [url, init] = fetchMock.mock.calls[0] as [string, RequestInit];
    expect(url).toBe("http://core.test/api/v1/tasks/t1/complete");
    expect((init.headers as Record<string, string>)["x-session-token"]).toBe("tok-ben");
  });

  it("runs a parent action with any session, and asks for a parent without one", async () => {
    const { hook, service } = setup({});
    await act(() => hook.result.current.onVerifyParentTask("t1", 2));
    expect(service.requestParentAuth).toHaveBeenCalledTimes(1);
    expect(fetchMock).not.toHaveBeenCalled();
  });
});
