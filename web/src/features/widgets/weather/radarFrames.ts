// The rain radar's time series: which frame to start from, the time marks
// under the slider, the captions, and the bars of the precipitation forecast.
import type { RainRadarForecastEntry } from "../../../contract";
import { formatRain, slotTime } from "./weatherFormat";

export const RADAR_FRAME_MS = 900;

/** The frame shown first: the default time's, else the newest, else 0. */
export function initialFrameIndex(times: readonly string[], defaultTime: string | null): number {
  const index = defaultTime === null ? -1 : times.indexOf(defaultTime);
  if (index >= 0) return index;
  return Math.max(0, times.length - 1);
}

export function nextFrameIndex(index: number, count: number): number {
  return count === 0 ? 0 : (index + 1) % count;
}

export interface TickMark {
  index: number;
  label: string;
}

const HOUR_MS = 3_600_000;

/** "jetzt" at the first frame, then the frames nearest to +2 h, +4 h, ... +12 h, each frame marked once. */
export function tickMarks(times: readonly string[]): TickMark[] {
  if (times.length < 2) return [];
  const instants = times.map((time) => Date.parse(time));
  const start = instants[0];
  if (Number.isNaN(start)) return [];
  const marks: TickMark[] = [];
  for (let hours = 0; hours <= 12; hours += 2) {
    const target = start + hours * HOUR_MS;
    let nearest = -1;
    let distance = Number.POSITIVE_INFINITY;
    instants.forEach((instant, index) => {
      const gap = Math.abs(instant - target);
      // Strictly nearer only: among equally near frames the first wins.
      if (gap < distance) {
        nearest = index;
        distance = gap;
      }
    });
    if (nearest < 0 || marks.some((mark) => mark.index === nearest)) continue;
    marks.push({ index: nearest, label: hours === 0 ? "jetzt" : `+${hours}h` });
  }
  return marks;
}

/** "Fr., 14:05" for the shown frame, on the zone's clock; the raw text when it is no date. */
export function formatFrameTime(time: string, timeZone: string): string {
  const instant = new Date(time);
  if (Number.isNaN(instant.getTime())) return time;
  return instant.toLocaleString("de-DE", { timeZone, weekday: "short", hour: "2-digit", minute: "2-digit" });
}

/** "18.12., 14:05" for the last frame, on the zone's clock. */
export function formatLastFrameTime(time: string, timeZone: string): string {
  const instant = new Date(time);
  if (Number.isNaN(instant.getTime())) return time;
  return instant.toLocaleString("de-DE", { timeZone, day: "2-digit", month: "2-digit", hour: "2-digit", minute: "2-digit" });
}

export interface ForecastBar {
  time: string;
  heightPx: number;
  probability: string;
  title: string;
  /** Whether the time is written under this bar. */
  labelled: boolean;
}

const BAR_MAX_PX = 64;
const BAR_MIN_PX = 6;

export function forecastBars(entries: readonly RainRadarForecastEntry[]): ForecastBar[] {
  const values = entries.map((entry) => entry.rain ?? entry.precipitation ?? 0);
  // Drizzle is drawn against 1 mm, so a dry hour never looks like a downpour.
  const scale = Math.max(1, ...values);
  const every = Math.max(1, Math.ceil(entries.length / 4));
  return entries.map((entry, index) => {
    const value = values[index];
    return {
      time: slotTime(entry.time),
      heightPx: Math.max(BAR_MIN_PX, Math.round((value / scale) * BAR_MAX_PX)),
      probability: entry.precipitationProbability === null ? "" : `${Math.round(entry.precipitationProbability)}%`,
      title: `${slotTime(entry.time)}: ${formatRain(value)} mm`,
      labelled: index % every === 0 || index === entries.length - 1,
    };
  });
}
