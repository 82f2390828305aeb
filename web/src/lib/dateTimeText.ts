// Dates and times as the family types and reads them: day.month.year and 24
// hours, whatever language the browser or the kiosk's engine runs in. Values
// travel as the texts of the web's date fields ("YYYY-MM-DD", "HH:MM",
// "YYYY-MM-DDTHH:MM"); these functions read typed text into them and write
// them back for the screen.

const pad = (value: number) => String(value).padStart(2, "0");

function dateKey(year: number, month: number, day: number): string | null {
  if (year < 1000 || year > 9999 || month < 1 || month > 12 || day < 1) return null;
  const probe = new Date(Date.UTC(year, month - 1, day));
  if (probe.getUTCMonth() !== month - 1 || probe.getUTCDate() !== day) return null;
  return `${year}-${pad(month)}-${pad(day)}`;
}

function clock(hours: number, minutes: number): string | null {
  return hours >= 0 && hours <= 23 && minutes >= 0 && minutes <= 59 ? `${pad(hours)}:${pad(minutes)}` : null;
}

/**
 * A date typed as "18.12.2026", "18.12.26", "18122026" or "2026-12-18", as
 * "YYYY-MM-DD"; null when the text is no real calendar date.
 */
export function parseDateText(text: string): string | null {
  const value = text.trim();
  let match = /^(\d{1,2})\.(\d{1,2})\.(\d{2}|\d{4})$/.exec(value) ?? /^(\d{2})(\d{2})(\d{4})$/.exec(value);
  if (match) {
    const year = match[3].length === 2 ? 2000 + Number(match[3]) : Number(match[3]);
    return dateKey(year, Number(match[2]), Number(match[1]));
  }
  match = /^(\d{4})-(\d{2})-(\d{2})$/.exec(value);
  return match ? dateKey(Number(match[1]), Number(match[2]), Number(match[3])) : null;
}

/** A time typed as "7:45", "07:45", "07.45", "0745", "745" or a full hour "7", as "HH:MM"; null otherwise. */
export function parseTimeText(text: string): string | null {
  const value = text.trim();
  const match = /^(\d{1,2})(?:[:.](\d{2}))?$/.exec(value) ?? /^(\d{1,2})(\d{2})$/.exec(value);
  return match ? clock(Number(match[1]), Number(match[2] ?? "0")) : null;
}

/** What a typed date and time holds: the date, and the time when one was typed; null when unreadable. */
export function readDateTimeText(text: string): { date: string; time: string | null } | null {
  const value = text.trim();
  const match = /^(\d{8})(\d{4})?$/.exec(value) ?? /^([\d.-]+)(?:(?:\s*,\s*|\s+|T)([\d:.]+))?$/.exec(value);
  if (!match) return null;
  const date = parseDateText(match[1]);
  if (!date) return null;
  if (match[2] === undefined) return { date, time: null };
  const time = parseTimeText(match[2]);
  return time ? { date, time } : null;
}

/**
 * A typed date and time as "YYYY-MM-DDTHH:MM". A date typed alone takes the
 * completing time when one is given; without one it is not a date-time.
 */
export function parseDateTimeText(text: string, completeTime?: string): string | null {
  const read = readDateTimeText(text);
  if (!read) return null;
  const time = read.time ?? completeTime;
  return time ? `${read.date}T${time}` : null;
}

/** "YYYY-MM-DD" as "DD.MM.YYYY"; anything else unchanged. */
export function formatDateText(value: string): string {
  const match = /^(\d{4})-(\d{2})-(\d{2})$/.exec(value);
  return match ? `${match[3]}.${match[2]}.${match[1]}` : value;
}

/** "YYYY-MM-DDTHH:MM" as "DD.MM.YYYY HH:MM"; anything else unchanged. */
export function formatDateTimeText(value: string): string {
  const match = /^(\d{4}-\d{2}-\d{2})T(\d{2}:\d{2})$/.exec(value);
  return match ? `${formatDateText(match[1])} ${match[2]}` : value;
}
