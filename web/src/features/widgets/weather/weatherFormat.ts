// How the weather widgets write numbers, days and slot times. Values from the
// forecast may be missing (null) or not numbers at all; every format shows
// "-" for those instead of "NaN" or an empty cell.

const isNumber = (value: unknown): value is number => typeof value === "number" && Number.isFinite(value);

/** A plain value: rounded to an integer. */
export function formatPlain(value: unknown): string {
  return isNumber(value) ? String(Math.round(value)) : "-";
}

/** Rain of a time slot: small amounts keep one decimal in German notation (0,3). */
export function formatRain(value: unknown): string {
  if (!isNumber(value)) return "-";
  if (value > 0 && value < 1) return (Math.round(value * 10) / 10).toLocaleString("de-DE", { maximumFractionDigits: 1 });
  return String(Math.round(value));
}

/** Visibility in metres: kilometres from 1000 m on (written with a decimal point), metres below. */
export function formatVisibility(value: unknown): string {
  if (!isNumber(value)) return "-";
  if (value >= 1000) return `${Math.round(value / 100) / 10} km`;
  return `${Math.round(value)} m`;
}

/** "Mo., 05.01." for a YYYY-MM-DD date, taken at noon local time so no zone shifts the day. */
export function formatDayLabel(date: string): string {
  const noon = new Date(`${date.slice(0, 10)}T12:00:00`);
  if (Number.isNaN(noon.getTime())) return date;
  return noon.toLocaleDateString("de-DE", { weekday: "short", day: "2-digit", month: "2-digit" });
}

/** HH:MM of a slot time such as "2026-12-18T09:00". */
export function slotTime(time: string): string {
  return time.slice(11, 16);
}

export type ConditionIconKind = "cloud-lightning" | "cloud-snow" | "cloud-rain" | "cloud-fog" | "sun" | "cloud-sun" | "cloud";

/** The icon of a condition key, the rules tried in this order. */
export function conditionIconKind(key: string): ConditionIconKind {
  if (key.includes("thunderstorm")) return "cloud-lightning";
  if (key.includes("snow")) return "cloud-snow";
  if (key.includes("rain") || key.includes("drizzle") || key.includes("showers")) return "cloud-rain";
  if (key.includes("fog")) return "cloud-fog";
  if (key === "clear") return "sun";
  if (key === "mainly-clear" || key === "partly-cloudy") return "cloud-sun";
  return "cloud";
}
