// The settings dialog's rules per widget type: the first failing rule gives
// the text shown under the form. Absent values count as their defaults.
import type { WidgetType } from "../../contract";
import type { WidgetSettingsData, WidgetSettingsDraft } from "./widgetFramework";

type Rule = (draft: WidgetSettingsDraft, data: WidgetSettingsData | null) => string | null;

const valueOr = (draft: WidgetSettingsDraft, key: string, fallback: unknown) => (draft[key] === undefined ? fallback : draft[key]);

function integerIn(key: string, min: number, max: number, fallback: number, message: string): Rule {
  return (draft) => {
    const value = valueOr(draft, key, fallback);
    return typeof value === "number" && Number.isInteger(value) && value >= min && value <= max ? null : message;
  };
}

function numberIn(key: string, min: number, max: number, fallback: number, message: string): Rule {
  return (draft) => {
    const value = valueOr(draft, key, fallback);
    return typeof value === "number" && Number.isFinite(value) && value >= min && value <= max ? null : message;
  };
}

function notEmptyList(key: string, message: string): Rule {
  return (draft) => (Array.isArray(draft[key]) && (draft[key] as unknown[]).length > 0 ? null : message);
}

function oneOfWhenPresent(key: string, values: readonly string[], message: string): Rule {
  return (draft) => (draft[key] === undefined || values.includes(draft[key] as string) ? null : message);
}

const SETTINGS_RULES: Partial<Record<WidgetType, Rule[]>> = {
  "calendar.agenda": [
    integerIn("maxEvents", 1, 20, 5, "Max. Termine muss zwischen 1 und 20 liegen."),
    integerIn("showOverdueMinutes", 0, 240, 60, "Vergangene Termine müssen zwischen 0 und 240 Minuten liegen."),
    integerIn("days", 1, 7, 7, "Zeitraum muss zwischen 1 und 7 Tagen liegen."),
  ],
  "canteen.pca": [
    notEmptyList("integrationIds", "Bitte mindestens eine PCA-Kantinenverbindung auswählen."),
    (draft) =>
      valueOr(draft, "showReservations", true) === false && valueOr(draft, "showBookings", true) === false
        ? "Bitte Reservierungen oder Buchungen anzeigen."
        : null,
    integerIn("bookingDays", 1, 30, 14, "Buchungen der letzten Tage muss zwischen 1 und 30 liegen."),
  ],
  "library.loans": [
    notEmptyList("accountIds", "Bitte mindestens einen LMSCloud-Ausweis auswählen."),
    integerIn("dueWithinDays", 0, 365, 30, "Rückgaben bis in Tage muss zwischen 0 und 365 liegen."),
  ],
  "notes.board": [
    (draft) =>
      draft.placeholder === undefined || (typeof draft.placeholder === "string" && draft.placeholder.trim() !== "")
        ? null
        : "Bitte einen Platzhalter eingeben.",
  ],
  "timetable.view": [
    (_, data) => (data && data.timetables.length === 0 ? "Kein Stundenplan verfügbar." : null),
    oneOfWhenPresent("orientation", ["HORIZONTAL", "VERTICAL"], "Bitte eine gültige Ausrichtung wählen."),
  ],
  "timetable.webuntis": [integerIn("daysAhead", 1, 21, 14, "Tage im Voraus müssen zwischen 1 und 21 liegen.")],
  "weather.daily-advice": [integerIn("daySwitchHour", 0, 23, 20, "Umschaltstunde muss zwischen 0 und 23 liegen.")],
  "weather.multi-day": [integerIn("days", 2, 16, 5, "Tage müssen zwischen 2 und 16 liegen.")],
  "weather.rain-radar": [
    integerIn("zoom", 6, 12, 8, "Zoom muss zwischen 6 und 12 liegen."),
    numberIn("opacity", 0.3, 1, 0.7, "Deckkraft muss zwischen 30% und 100% liegen."),
    oneOfWhenPresent("frameWindow", ["RADAR_NOWCAST"], "Bitte einen gültigen Zeitraum wählen."),
  ],
  "weather.today-hourly": [integerIn("hours", 3, 24, 12, "Stunden müssen zwischen 3 und 24 liegen.")],
};

/** The first failing rule's text, or null. Unknown types check only the title. */
export function validateWidgetSettings(
  widgetType: string,
  title: string,
  draft: WidgetSettingsDraft,
  data: WidgetSettingsData | null,
): string | null {
  if (title.trim() === "") return "Bitte einen Namen eingeben.";
  for (const rule of SETTINGS_RULES[widgetType as WidgetType] ?? []) {
    const message = rule(draft, data);
    if (message) return message;
  }
  return null;
}

/** The timetable widget shows an offered timetable: a missing or unknown choice becomes the first one. */
export function normalizeWidgetSettings(widgetType: string, draft: WidgetSettingsDraft, data: WidgetSettingsData | null): WidgetSettingsDraft {
  if (widgetType !== "timetable.view" || !data || data.timetables.length === 0) return draft;
  const offered = data.timetables.map((summary) => summary.timetable.id);
  if (typeof draft.timetableId === "string" && offered.includes(draft.timetableId)) return draft;
  return { ...draft, timetableId: offered[0] };
}
