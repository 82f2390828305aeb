// @vitest-environment jsdom
import { act, cleanup, renderHook, waitFor } from "@testing-library/react";
import { afterEach, describe, expect, it, vi } from "vitest";
import { recordingFetch } from "../api/testing/recordingFetch";
import { samplePersonalDashboard } from "../contract/testing/samples";
import { usePermissions, usePermissionStore } from "./permissionStore";
import { useSessionStore } from "./sessionStore";

afterEach(() => {
  cleanup();
  usePermissionStore.getState().clearPermissions();
  useSessionStore.getState().setParentSession(null, null);
  vi.unstubAllGlobals();
  vi.restoreAllMocks();
});

function coreAnswering(status: number) {
  const core = recordingFetch(() => (status === 200 ? { body: { data: samplePersonalDashboard() } } : { status, body: {} }));
  vi.stubGlobal("fetch", core.fetchImpl);
  return core;
}

describe("permission hook", () => {
  it("without a user id loads nothing and passes no test", () => {
    const core = coreAnswering(200);
    const { result } = renderHook(() => usePermissions(null));
    expect(result.current.isLoading).toBe(false);
    expect(result.current.hasPermission("task.verify")).toBe(false);
    expect(result.current.hasAllPermissions([])).toBe(false);
    expect(core.requests).toHaveLength(0);
  });

  it("fetches a user's keys from their dashboard with the session token", async () => {
    const core = coreAnswering(200);
    useSessionStore.getState().setSession("token-1", "user-anna", "PARENT");
    const { result } = renderHook(() => usePermissions("user-anna"));
    expect(result.current.isLoading).toBe(true);
    await waitFor(() => expect(result.current.isLoading).toBe(false));
    expect(result.current.hasPermission("admin.task")).toBe(true);
    expect(result.current.hasAnyPermission(["nfc.manage"])).toBe(false);
    expect(core.requests[0]).toMatchObject({
      url: "http://127.0.0.1:4317/api/v1/dashboard/users/user-anna",
      headers: { "x-session-token": "token-1" },
    });
  });

  it("counts a failed fetch as no rights, and fetches again once the cache is cleared", async () => {
    const console = vi.spyOn(globalThis.console, "error").mockImplementation(() => undefined);
    const core = coreAnswering(404);
    const { result } = renderHook(() => usePermissions("user-ben"));
    await waitFor(() => expect(result.current.isLoading).toBe(false));
    expect(result.current.hasAnyPermission(["task.complete"])).toBe(false);
    expect(console).toHaveBeenCalledWith("Failed to fetch user permissions:", expect.any(Error));
    expect(core.requests).toHaveLength(1);

    act(() => usePermissionStore.getState().clearPermissions());
    await waitFor(() => expect(core.requests).toHaveLength(2));
  });
});
