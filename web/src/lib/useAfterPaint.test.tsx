// @vitest-environment jsdom
import { act, cleanup, renderHook } from "@testing-library/react";
import { afterEach, describe, expect, it, vi } from "vitest";
import { AFTER_PAINT_LIMIT_MS, useAfterPaint } from "./useAfterPaint";

afterEach(() => {
  cleanup();
  vi.useRealTimers();
});

describe("useAfterPaint", () => {
  it("turns true in the task after the next frame once ready, and stays true", async () => {
    vi.useFakeTimers({ toFake: ["setTimeout", "clearTimeout", "requestAnimationFrame", "cancelAnimationFrame", "performance"] });
    const { result, rerender } = renderHook(({ ready }) => useAfterPaint(ready), { initialProps: { ready: false } });
    await act(() => vi.advanceTimersByTimeAsync(AFTER_PAINT_LIMIT_MS * 2));
    expect(result.current).toBe(false);
    rerender({ ready: true });
    expect(result.current).toBe(false);
    // One frame (16 ms) and the task queued from it.
    await act(() => vi.advanceTimersByTimeAsync(20));
    expect(result.current).toBe(true);
    rerender({ ready: false });
    expect(result.current).toBe(true);
  });

  it("turns true after its limit when no frame comes, as on a hidden page", async () => {
    vi.useFakeTimers({ toFake: ["setTimeout", "clearTimeout"] });
    vi.stubGlobal("requestAnimationFrame", () => 0);
    vi.stubGlobal("cancelAnimationFrame", () => undefined);
    try {
      const { result } = renderHook(() => useAfterPaint(true));
      await act(() => vi.advanceTimersByTimeAsync(AFTER_PAINT_LIMIT_MS - 10));
      expect(result.current).toBe(false);
      await act(() => vi.advanceTimersByTimeAsync(20));
      expect(result.current).toBe(true);
    } finally {
      vi.unstubAllGlobals();
    }
  });
});
