// Texts the system pages print for instants, errors and free-form values.
import { Timestamp } from "../../contract";

const SHORT_DATE_TIME = new Intl.DateTimeFormat("de-DE", { dateStyle: "short", timeStyle: "short" });
const TIME = new Intl.DateTimeFormat("de-DE", { timeStyle: "medium" });

/** Only a text of the contract's timestamp form counts as a date: `new Date("2")` would pass otherwise. */
function asInstant(value: string): Date | null {
  if (!Timestamp.safeParse(value).success) return null;
  const date = new Date(value);
  return Number.isNaN(date.getTime()) ? null : date;
}

/** Short date and short time; the raw text when it is not a date; "-" when absent. */
export function shortDateTime(value: string | null | undefined): string {
  if (value === null || value === undefined || value === "") return "-";
  const date = asInstant(value);
  return date ? SHORT_DATE_TIME.format(date) : value;
}

/** Local time of day ("de-DE"); "-" when absent; the raw text when it is not a date. */
export function localTime(value: string | null | undefined): string {
  if (value === null || value === undefined || value === "") return "-";
  const date = asInstant(value);
  return date ? TIME.format(date) : value;
}

export const ERROR_LINE_LIMIT = 240;

/** An error's first line, cut after 240 characters and then ended with "…" (only when it was longer). */
export function shortError(text: string): string {
  const newline = text.indexOf("\n");
  let line = newline === -1 ? text : text.slice(0, newline);
  if (line.endsWith("\r")) line = line.slice(0, -1);
  const characters = Array.from(line);
  return characters.length > ERROR_LINE_LIMIT ? `${characters.slice(0, ERROR_LINE_LIMIT).join("")}…` : line;
}

/** German collation, as every sorted list of the UI. */
export const germanCollator = new Intl.Collator("de");

const LOCAL_DATE_TIME = new Intl.DateTimeFormat("de-DE", { dateStyle: "medium", timeStyle: "short" });

/** Local date and time ("de-DE"); the raw text when it is not a date; "-" when absent. */
export function formatLocalDateTime(value: string | null | undefined): string {
  if (value === null || value === undefined || value === "") return "-";
  const date = asInstant(value);
  return date ? LOCAL_DATE_TIME.format(date) : value;
}

/** A share between 0 and 1 as a whole percentage; "-" when it is not a number. */
export function motionAreaText(area: number | null | undefined): string {
  return typeof area === "number" && Number.isFinite(area) ? `${Math.round(area * 100)}%` : "-";
}
