// Texts of WebUntis lessons: times, dates, titles and change labels.
import type { WebuntisLesson, WebuntisLessonChange } from "../../../contract";

const DATE_KEY = /^(\d{4})-(\d{2})-(\d{2})$/;
const LONG_WEEKDAYS = ["Sonntag", "Montag", "Dienstag", "Mittwoch", "Donnerstag", "Freitag", "Samstag"];

/** Minutes after midnight as HH:MM. */
export function minutesText(minutes: number): string {
  const pad = (n: number) => String(n).padStart(2, "0");
  return `${pad(Math.floor(minutes / 60))}:${pad(minutes % 60)}`;
}

export function lessonTimes(lesson: Pick<WebuntisLesson, "startMinutes" | "endMinutes">): string {
  return `${minutesText(lesson.startMinutes)} - ${minutesText(lesson.endMinutes)}`;
}

/** DD.MM. cut from the text itself, with no zone in between; other text unchanged. */
export function dayMonthText(date: string | null | undefined): string {
  if (!date) return "";
  const match = DATE_KEY.exec(date);
  return match ? `${match[3]}.${match[2]}.` : date;
}

/** "08:00 - 08:45 Uhr, Montag, 04.03."; the raw date alone when it is not YYYY-MM-DD. */
export function detailTimeText(lesson: Pick<WebuntisLesson, "startMinutes" | "endMinutes" | "date">): string {
  const match = DATE_KEY.exec(lesson.date);
  const times = `${lessonTimes(lesson)} Uhr, `;
  if (!match) return `${times}${lesson.date}`;
  const weekday = LONG_WEEKDAYS[new Date(Date.UTC(Number(match[1]), Number(match[2]) - 1, Number(match[3]))).getUTCDay()];
  return `${times}${weekday}, ${match[3]}.${match[2]}.`;
}

export function lessonTitle(lesson: Pick<WebuntisLesson, "lessonNumber" | "subject" | "topic">): string {
  const number = lesson.lessonNumber !== null ? `${lesson.lessonNumber}. ` : "";
  const topic = lesson.topic ? `: ${lesson.topic}` : "";
  return `${number}${lesson.subject ?? "Unterricht"}${topic}`;
}

const KIND_LABELS: Record<string, string> = { REPLACED: "Wechsel", IRREGULAR: "Änderung", SHIFTED: "Zeit" };
const QUIET_LABELS = new Set(["änderung", "aenderung", "entfall", "changed", "modified", "irregular"]);

/** The card's label of a change: its label, else its code, else a word for its kind. */
export function changeLabel(change: WebuntisLessonChange): string {
  return change.label || change.code || KIND_LABELS[change.kind] || change.kind;
}

/** A badge only where it says more than the card's colour does. */
export function showsChangeBadge(change: WebuntisLessonChange): boolean {
  return change.kind !== "SHIFTED" && !QUIET_LABELS.has(changeLabel(change).toLowerCase());
}

/** The "Änderung" row of the detail dialog. */
export function changeDetailText(change: WebuntisLessonChange): string {
  const name = change.label || change.code || change.kind;
  return change.info ? `${name} - ${change.info}` : name;
}
