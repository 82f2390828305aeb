// @vitest-environment jsdom
import { act, renderHook } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { HEART_RAIN_BURST_MS } from "./heartRain";
import { useHeartRain } from "./useHeartRain";

beforeEach(() => vi.useFakeTimers());
afterEach(() => vi.useRealTimers());

describe("heart-rain bursts", () => {
  it("keeps each burst for 3800 ms, overlapping bursts each on their own clock", () => {
    expect(HEART_RAIN_BURST_MS).toBe(3800);
    const { result } = renderHook(() => useHeartRain());
    act(() => result.current.start());
    act(() => vi.advanceTimersByTime(1000));
    act(() => result.current.start());
    expect(result.current.bursts).toHaveLength(2);
    const [first, second] = result.current.bursts;

    act(() => vi.advanceTimersByTime(2799));
    expect(result.current.bursts).toHaveLength(2);
    act(() => vi.advanceTimersByTime(1));
    expect(result.current.bursts.map((burst) => burst.id)).toEqual([second.id]);
    expect(first.id).not.toBe(second.id);

    act(() => vi.advanceTimersByTime(1000));
    expect(result.current.bursts).toHaveLength(0);
  });

  it("drops its timers when the page unmounts", () => {
    const { result, unmount } = renderHook(() => useHeartRain());
    act(() => result.current.start());
    unmount();
    expect(vi.getTimerCount()).toBe(0);
  });
});
