// How the family widgets write dates, times and money: German, in the
// device's own time zone unless a value is only a calendar day.

const DATE_KEY = /^(\d{4})-(\d{2})-(\d{2})$/;

// Made per call, so that they follow the device's zone as it is now.
const dueFormat = () =>
  new Intl.DateTimeFormat("de-DE", { weekday: "short", day: "2-digit", month: "2-digit", hour: "2-digit", minute: "2-digit" });
const dayFormat = () => new Intl.DateTimeFormat("de-DE", { weekday: "short", day: "2-digit", month: "2-digit" });
const stampFormat = () => new Intl.DateTimeFormat("de-DE", { dateStyle: "short", timeStyle: "short" });
const clockFormat = () => new Intl.DateTimeFormat("de-DE", { hour: "2-digit", minute: "2-digit" });

function validDate(text: string): Date | null {
  const date = new Date(text);
  return Number.isNaN(date.getTime()) ? null : date;
}

/** "Bis Mo., 04.03., 18:00"; an unreadable time gives null. */
export function dueLine(dueAt: string): string | null {
  const date = validDate(dueAt);
  return date ? `Bis ${dueFormat().format(date)}` : null;
}

/**
 * "Mo., 04.03." of a calendar day (YYYY-MM-DD, taken at noon so that no zone
 * shifts it to a neighbour) or of an instant; other text is shown unchanged.
 */
export function shortDay(value: string): string {
  const key = DATE_KEY.exec(value);
  if (key) return dayFormat().format(new Date(Number(key[1]), Number(key[2]) - 1, Number(key[3]), 12));
  const date = validDate(value);
  return date ? dayFormat().format(date) : value;
}

/** "04.03.24, 08:30"; text that is not a date is shown as it is. */
export function stampText(value: string): string {
  const date = validDate(value);
  return date ? stampFormat().format(date) : value;
}

/** "08:30" of an instant; null when it cannot be read. */
export function clockText(value: string | null | undefined): string | null {
  if (!value) return null;
  const date = validDate(value);
  return date ? clockFormat().format(date) : null;
}

/** The absolute amount in its currency: a refund of -3.5 EUR reads "3,50 €". */
export function moneyText(amount: number, currency: string): string {
  try {
    return new Intl.NumberFormat("de-DE", { style: "currency", currency }).format(Math.abs(amount));
  } catch {
    // A currency code the browser does not know is written beside the number.
    return `${new Intl.NumberFormat("de-DE", { minimumFractionDigits: 2, maximumFractionDigits: 2 }).format(Math.abs(amount))} ${currency}`;
  }
}

/** The device's local date as YYYY-MM-DD. */
export function deviceDateKey(now: Date = new Date()): string {
  const pad = (n: number) => String(n).padStart(2, "0");
  return `${now.getFullYear()}-${pad(now.getMonth() + 1)}-${pad(now.getDate())}`;
}

/** The day after (or before) a YYYY-MM-DD key, counted in calendar days. */
export function shiftDateKey(key: string, days: number): string {
  const match = DATE_KEY.exec(key);
  if (!match) return key;
  return deviceDateKey(new Date(Number(match[1]), Number(match[2]) - 1, Number(match[3]) + days, 12));
}
