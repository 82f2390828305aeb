import { afterEach, describe, expect, it, vi } from "vitest";
import { createHeartRainBurst, HEART_COLORS } from "./heartRain";

afterEach(() => {
  vi.unstubAllGlobals();
});

describe("heart-rain burst", () => {
  it.each([
    [0, { left: 2, delayMs: 0, durationMs: 2500, sizePx: 50, driftPx: -80, rotationDeg: -28 }],
    [0.999999, { left: 98, delayMs: 550, durationMs: 3500, sizePx: 200, driftPx: 80, rotationDeg: 28 }],
  ])("with the random source at %d draws every value at its bound", (random, bounds) => {
    const burst = createHeartRainBurst(() => random, "burst-1");
    expect(burst.hearts).toHaveLength(22);
    for (const [key, value] of Object.entries(bounds)) {
      expect(burst.hearts[0][key as keyof typeof bounds]).toBeCloseTo(value, 1);
    }
  });

  it("numbers its hearts after its id and colours them from the palette by index", () => {
    const burst = createHeartRainBurst(Math.random, "burst-1");
    expect(burst.hearts.map((heart) => heart.id)).toEqual(Array.from({ length: 22 }, (_, i) => `burst-1-${i}`));
    expect(burst.hearts.map((heart) => heart.color).slice(0, 7)).toEqual([...HEART_COLORS, HEART_COLORS[0], HEART_COLORS[1]]);
  });

  it("takes a random UUID as its id, and the clock where the page has none", () => {
    expect(createHeartRainBurst().id).toMatch(/^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$/);
    vi.stubGlobal("crypto", {});
    vi.spyOn(Date, "now").mockReturnValue(1_700_000_000_000);
    expect(createHeartRainBurst().id).toBe("heart-rain-1700000000000");
  });
});
