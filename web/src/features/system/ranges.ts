// Start instants of the log and audit pages' time ranges, computed when a
// filter changes so that reloads and live updates keep the same window.
export type LogRange = "1H" | "TODAY" | "7D" | "ALL";
export type AuditRange = "TODAY" | "7D" | "30D" | "ALL";

const HOUR_MS = 3_600_000;
const DAY_MS = 24 * HOUR_MS;

function localMidnight(now: Date): Date {
  return new Date(now.getFullYear(), now.getMonth(), now.getDate());
}

export function rangeStart(range: LogRange | AuditRange, now: Date): string | undefined {
  switch (range) {
    case "1H":
      return new Date(now.getTime() - HOUR_MS).toISOString();
    case "TODAY":
      return localMidnight(now).toISOString();
    case "7D":
      return new Date(now.getTime() - 7 * DAY_MS).toISOString();
    case "30D":
      return new Date(now.getTime() - 30 * DAY_MS).toISOString();
    case "ALL":
      return undefined;
  }
}
