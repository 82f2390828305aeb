// One burst of the heart rain: 22 hearts with random place, timing, size,
// drift and turn, coloured from a fixed palette.
import { randomId } from "../session/randomId";

export const HEARTS_PER_BURST = 22;
export const HEART_RAIN_BURST_MS = 3800;
export const HEART_COLORS = ["#e11d48", "#f43f5e", "#fb7185", "#f9a8d4", "#be123c"] as const;

export interface Heart {
  id: string;
  /** Percent of the screen width. */
  left: number;
  delayMs: number;
  durationMs: number;
  sizePx: number;
  driftPx: number;
  rotationDeg: number;
  color: string;
}

export interface HeartRainBurst {
  id: string;
  hearts: Heart[];
}

export function createHeartRainBurst(
  random: () => number = Math.random,
  id: string = randomId("heart-rain-"),
): HeartRainBurst {
  const between = (low: number, high: number) => low + random() * (high - low);
  const hearts = Array.from({ length: HEARTS_PER_BURST }, (_, index) => ({
    id: `${id}-${index}`,
    left: between(2, 98),
    delayMs: between(0, 550),
    durationMs: between(2500, 3500),
    sizePx: between(50, 200),
    driftPx: between(-80, 80),
    rotationDeg: between(-28, 28),
    color: HEART_COLORS[index % HEART_COLORS.length],
  }));
  return { id, hearts };
}
