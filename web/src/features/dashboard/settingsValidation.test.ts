import { describe, expect, it } from "vitest";
import { normalizeWidgetSettings, validateWidgetSettings } from "./settingsValidation";
import type { WidgetSettingsData } from "./widgetFramework";
import { groupCatalog, isAutoHeightWidget } from "./widgetRegistry";

const summary = (id: string) => ({ timetable: { id, active: true } }) as unknown as WidgetSettingsData["timetables"][number];
const withTimetables = (...ids: string[]): WidgetSettingsData => ({ locations: [], calendars: [], timetables: ids.map(summary), users: [] });

describe("widget settings rules", () => {
  it.each([
    ["calendar.agenda", { maxEvents: 21 }, "Max. Termine muss zwischen 1 und 20 liegen."],
    ["calendar.agenda", { maxEvents: 5, showOverdueMinutes: 241 }, "Vergangene Termine müssen zwischen 0 und 240 Minuten liegen."],
    ["calendar.agenda", { days: 8 }, "Zeitraum muss zwischen 1 und 7 Tagen liegen."],
    ["canteen.pca", { integrationIds: [] }, "Bitte mindestens eine PCA-Kantinenverbindung auswählen."],
    ["canteen.pca", { integrationIds: ["a"], showReservations: false, showBookings: false }, "Bitte Reservierungen oder Buchungen anzeigen."],
    ["canteen.pca", { integrationIds: ["a"], bookingDays: 31 }, "Buchungen der letzten Tage muss zwischen 1 und 30 liegen."],
    ["library.loans", { accountIds: ["a"], dueWithinDays: 366 }, "Rückgaben bis in Tage muss zwischen 0 und 365 liegen."],
    ["notes.board", { placeholder: "  " }, "Bitte einen Platzhalter eingeben."],
    ["timetable.view", { orientation: "DIAGONAL" }, "Bitte eine gültige Ausrichtung wählen."],
    ["timetable.webuntis", { daysAhead: 0 }, "Tage im Voraus müssen zwischen 1 und 21 liegen."],
    ["weather.daily-advice", { daySwitchHour: 24 }, "Umschaltstunde muss zwischen 0 und 23 liegen."],
    ["weather.multi-day", { days: 1 }, "Tage müssen zwischen 2 und 16 liegen."],
    ["weather.rain-radar", { zoom: 5 }, "Zoom muss zwischen 6 und 12 liegen."],
    ["weather.rain-radar", { opacity: 0.2 }, "Deckkraft muss zwischen 30% und 100% liegen."],
    ["weather.rain-radar", { opacity: 0.55 }, null],
    ["weather.rain-radar", { frameWindow: "LAST_DAY" }, "Bitte einen gültigen Zeitraum wählen."],
    ["weather.today-hourly", { hours: 2.5 }, "Stunden müssen zwischen 3 und 24 liegen."],
    ["weather.today-hourly", {}, null],
    ["unknown.type", { anything: -1 }, null],
  ])("%s %j", (type, draft, expected) => {
    expect(validateWidgetSettings(type, "Titel", draft, withTimetables("t1"))).toBe(expected);
  });

  it("asks for a title before any other rule", () => {
    expect(validateWidgetSettings("weather.today-hourly", "  ", { hours: 99 }, null)).toBe("Bitte einen Namen eingeben.");
  });

  it("refuses a timetable widget when no timetable is offered", () => {
    expect(validateWidgetSettings("timetable.view", "Plan", {}, withTimetables())).toBe("Kein Stundenplan verfügbar.");
  });

  it.each([
    [{}, "t1"],
    [{ timetableId: "gone" }, "t1"],
    [{ timetableId: "t2" }, "t2"],
  ])("normalises the timetable choice %j to %s", (draft, expected) => {
    expect(normalizeWidgetSettings("timetable.view", draft, withTimetables("t1", "t2")).timetableId).toBe(expected);
  });
});

describe("widget registry", () => {
  it.each([
    ["tasks.today", {}, true],
    ["library.loans", {}, true],
    ["library.loans", { adjustHeight: false }, false],
    ["notes.board", {}, false],
    ["timetable.view", { adjustHeight: true }, false],
    ["unknown", {}, false],
  ])("%s with %j follows its content: %s", (widgetType, settings, expected) => {
    expect(isAutoHeightWidget({ widgetType, settings } as never)).toBe(expected);
  });

  it("groups the catalogue in category order, hides parent widgets without a parent and unknown types", () => {
    const entry = (widgetType: string, scopes = ["FAMILY", "USER"]) => ({ widgetType, title: widgetType, description: "", supportedScopes: scopes }) as never;
    const entries = [entry("weather.today-hourly"), entry("parent.verifications"), entry("tasks.today"), entry("mystery.widget"), entry("notes.board", ["USER"])];
    const family = { type: "FAMILY" } as const;
    expect(groupCatalog(entries, family, false).map((group) => [group.category, group.entries.map((e) => e.widgetType)])).toEqual([
      ["Heute", ["tasks.today"]],
      ["Info", ["weather.today-hourly"]],
    ]);
    expect(groupCatalog(entries, family, true).map((group) => group.category)).toEqual(["Heute", "Eltern", "Info"]);
  });
});
