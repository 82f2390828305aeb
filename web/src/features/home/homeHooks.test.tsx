// @vitest-environment jsdom
import { QueryClient, QueryClientProvider } from "@tanstack/react-query";
import { act, renderHook } from "@testing-library/react";
import type { ReactNode } from "react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { useSessionStore } from "../../session/sessionStore";
import { healthPollInterval, HEALTH_FAST_POLL_MS, HEALTH_SLOW_POLL_MS } from "./homeRequests";
import { useMidnightRefresh } from "./useMidnightRefresh";
import { useRecognizedProfile } from "./useRecognizedProfile";

beforeEach(() => {
  vi.useFakeTimers();
  vi.setSystemTime(new Date("2026-03-28T22:00:00Z"));
});
afterEach(() => {
  vi.useRealTimers();
  act(() => useSessionStore.getState().setRecognizedProfile(null, null));
});

describe("home hooks", () => {
  it.each([
    ["pending", HEALTH_FAST_POLL_MS],
    ["error", HEALTH_FAST_POLL_MS],
    ["success", HEALTH_SLOW_POLL_MS],
  ] as const)("checks health while %s every %i ms", (status, interval) => {
    expect(healthPollInterval(status)).toBe(interval);
  });

  it("refreshes the dashboards after every midnight, not only the first (DST night included)", () => {
    const client = new QueryClient();
    const invalidate = vi.spyOn(client, "invalidateQueries").mockResolvedValue();
    const wrapper = ({ children }: { children: ReactNode }) => <QueryClientProvider client={client}>{children}</QueryClientProvider>;
    renderHook(() => useMidnightRefresh("Europe/Berlin"), { wrapper });
    // 23:00 in Berlin: midnight comes in one hour; the next day has 23 hours.
    act(() => vi.advanceTimersByTime(60 * 60_000 + 1000));
    expect(invalidate).toHaveBeenCalledTimes(1);
    expect(invalidate).toHaveBeenLastCalledWith({ queryKey: ["dashboard"] });
    act(() => vi.advanceTimersByTime(23 * 60 * 60_000));
    expect(invalidate).toHaveBeenCalledTimes(2);
  });

  it("keeps a newer recognition when the older one's time runs out", () => {
    const { result } = renderHook(() => useRecognizedProfile());
    const store = useSessionStore.getState();
    act(() => store.setRecognizedProfile("user-ben", Date.now() + 8000));
    expect(result.current).toBe("user-ben");
    act(() => vi.advanceTimersByTime(5000));
    act(() => store.setRecognizedProfile("user-lena", Date.now() + 8000));
    act(() => vi.advanceTimersByTime(4000));
    expect(result.current).toBe("user-lena");
    expect(useSessionStore.getState().recognizedProfileId).toBe("user-lena");
    act(() => vi.advanceTimersByTime(4100));
    expect(result.current).toBeNull();
    expect(useSessionStore.getState().recognizedProfileId).toBeNull();
  });

  it("highlights nothing for a recognition that ended before the page came up", () => {
    act(() => useSessionStore.getState().setRecognizedProfile("user-ben", Date.now() - 1));
    const { result } = renderHook(() => useRecognizedProfile());
    expect(result.current).toBeNull();
  });
});
