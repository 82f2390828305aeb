// @vitest-environment jsdom
import { QueryClient, QueryClientProvider } from "@tanstack/react-query";
import { act, renderHook } from "@testing-library/react";
import type { ReactNode } from "react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { AuthContext, type AuthService } from "../../auth/authService";
import { applyRuntimeConfig } from "../../runtime/runtimeValues";
import { usePermissionStore } from "../../session/permissionStore";
import { useSessionStore } from "../../session/sessionStore";
import { CLAIM_REFUSAL_SHOWN_MS, useWidgetActionValue } from "./useWidgetActionValue";
import type { WidgetActionContextValue as WidgetActions } from "./widgetFramework";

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
  return { hook, service, client };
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

  it.each([
    ["a person action asks that person to sign in", "tok-ben", "ben", "SELF", (value: WidgetActions) => value.onCompleteTask("t1"), "requestAuth"],
    ["a parent action asks for a parent", "tok-anna", "anna", "PARENT", (value: WidgetActions) => value.onVerifyParentTask("t1", 2), "requestParentAuth"],
  ] as const)("after a refused session %s; the refusal has ended the session", async (_case, token, userId, scope, start, asked) => {
    act(() => useSessionStore.getState().setSession(token, userId, scope));
    // Only the action is refused; the permission lookup merely fails.
    fetchMock.mockImplementation(async (url: string) =>
      url.includes("/tasks/t1/")
        ? new Response(JSON.stringify({ error: { code: "UNAUTHORIZED", message: "gone" } }), { status: 401 })
        : new Response("{}", { status: 500 }),
    );
    const { hook, service } = setup({});
    await act(() => start(hook.result.current));
    expect(useSessionStore.getState().sessionToken).toBeNull();
    expect(service[asked]).toHaveBeenCalledTimes(1);
  });
});

describe("grabbing a task", () => {
  const refusal = (status: number, code: string) =>
    new Response(JSON.stringify({ error: { code, message: "refused", details: null } }), { status });

  it.each([
    ["someone else was quicker", 409, "TASK_ALREADY_CLAIMED", "Diese Aufgabe hat schon jemand anderes geschnappt.", true],
    ["the task is not offered to the person", 409, "TASK_NOT_OFFERED", "Diese Aufgabe ist nicht für dich gedacht.", true],
    ["the task is no longer open", 409, "TASK_NOT_OPEN", "Die Aufgabe ist nicht mehr offen.", true],
    ["the core fails", 500, "INTERNAL_ERROR", null, false],
  ])("tells in German when %s and shows the state as it is", async (_case, status, code, sentence, refreshed) => {
    act(() => useSessionStore.getState().setSession("tok-ben", "ben", "SELF"));
    fetchMock.mockResolvedValue(refusal(status, code));
    const { hook, client } = setup({});
    const invalidate = vi.spyOn(client, "invalidateQueries");
    await act(async () => {
      expect(await hook.result.current.onClaimTask("t1")).toBe(false);
    });
    expect(hook.result.current.taskClaimRefusal).toBe(sentence);
    expect(invalidate.mock.calls.length > 0).toBe(refreshed);
  });

  it("forgets the refusal when the next grab goes through", async () => {
    act(() => useSessionStore.getState().setSession("tok-ben", "ben", "SELF"));
    fetchMock.mockResolvedValueOnce(refusal(409, "TASK_ALREADY_CLAIMED"));
    const { hook } = setup({});
    await act(() => hook.result.current.onClaimTask("t1"));
    expect(hook.result.current.taskClaimRefusal).not.toBeNull();
    fetchMock.mockResolvedValue(new Response(JSON.stringify({ data: task }), { status: 200 }));
    await act(() => hook.result.current.onClaimTask("t2"));
    expect(hook.result.current.taskClaimRefusal).toBeNull();
  });

  it.each([
    ["the person signs out", () => useSessionStore.getState().setSession(null, null, null)],
    ["someone else signs in", () => useSessionStore.getState().setSession("tok-lena", "lena", "SELF")],
    ["a short while has passed", () => vi.advanceTimersByTime(CLAIM_REFUSAL_SHOWN_MS)],
  ])("forgets the refusal when %s", async (_case, change) => {
    vi.useFakeTimers({ toFake: ["setTimeout", "clearTimeout"] });
    try {
      act(() => useSessionStore.getState().setSession("tok-ben", "ben", "SELF"));
      fetchMock.mockImplementation(async () => refusal(409, "TASK_ALREADY_CLAIMED"));
      const { hook } = setup({});
      await act(() => hook.result.current.onClaimTask("t1"));
      act(() => vi.advanceTimersByTime(CLAIM_REFUSAL_SHOWN_MS - 1));
      expect(hook.result.current.taskClaimRefusal).toBe("Diese Aufgabe hat schon jemand anderes geschnappt.");
      act(() => {
        change();
      });
      expect(hook.result.current.taskClaimRefusal).toBeNull();
    } finally {
      vi.useRealTimers();
    }
  });
});
