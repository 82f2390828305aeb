// The texts a calendar's card and detail page print about it.
import type { Calendar } from "../../../contract";

export const homeText = (calendar: Pick<Calendar, "isFamilyCalendar">) =>
  calendar.isFamilyCalendar ? "Zeige im Homescreen" : "Nicht im Homescreen";

export const writabilityText = (calendar: Pick<Calendar, "readOnly">) => (calendar.readOnly ? "Read-only" : "Bearbeitbar");

export function syncText(status: string): string {
  switch (status) {
    case "SYNCED":
      return "Synchronisiert";
    case "PENDING_CREATE":
    case "PENDING_UPDATE":
    case "PENDING_DELETE":
      return "Änderungen ausstehend";
    case "CONFLICT":
      return "Konflikt";
    default:
      return "Fehler";
  }
}

export const localDateTimeText = (iso: string) => new Date(iso).toLocaleString("de-DE");

export function syncErrorText(error: NonNullable<Calendar["lastSyncError"]>): string {
  const base = `Sync-Fehler (${error.category}) am ${localDateTimeText(error.at)}`;
  return error.message ? `${base}: ${error.message}` : base;
}

/** Whether the account behind a calendar needs a new sign-in. */
export const needsReconnect = (calendar: Pick<Calendar, "accountStatus" | "lastSyncError">) =>
  calendar.accountStatus === "AUTH_REQUIRED" || calendar.lastSyncError?.category === "AUTH_ERROR";

export function removalQuestion(calendar: Pick<Calendar, "name" | "provider">): string {
  return calendar.provider === "GOOGLE"
    ? `${calendar.name} wird aus Tovena entfernt. Die Termine bleiben in Google unverändert erhalten.`
    : `${calendar.name} wird entfernt; bereits erfasste Termine werden ausgeblendet.`;
}

export const FALLBACK_CALENDAR_COLOR = "#2563eb";
