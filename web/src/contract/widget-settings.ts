// The settings of every widget type, with their ranges and defaults. Missing
// keys are filled with the defaults; a value out of range fails the whole
// layout or dashboard that carries the widget.
import * as z from "zod";
import {
  CalendarViewMode,
  FootballDay,
  NoteColor,
  Orientation,
  RadarFrameWindow,
  WeatherAdviceKind,
  WeatherField,
  WeatherInterval,
  WebuntisView,
  Weekday,
} from "./enums.js";
import { integer, number, optionalWithoutDefaults, text, trimmedText } from "./primitives.js";

// The four default leagues, in this order.
export const DEFAULT_FOOTBALL_LEAGUES = [
  { id: 78, key: "bundesliga", name: "Bundesliga", shortName: "Bundesliga", country: "Germany" },
  { id: 79, key: "bundesliga-2", name: "2. Bundesliga", shortName: "2. Bundesliga", country: "Germany" },
  { id: 81, key: "dfb-pokal", name: "DFB-Pokal", shortName: "DFB-Pokal", country: "Germany" },
  { id: 2, key: "champions-league", name: "UEFA Champions League", shortName: "Champions League", country: "World" },
] as const;

const LocationId = text({ min: 1 }).nullable().default(null);
const IdList = z.array(text({ min: 1 })).default([]);

export const WeatherAdviceThresholds = z.object({
  umbrellaPrecipitationProbability: integer(0, 100).default(50),
  umbrellaRainMm: number(0, 100).default(1),
  sunscreenUvIndex: number(0, 20).default(3),
  sunscreenSunshineHoursMin: number(0, 16).default(2),
  sunscreenCloudCoverMax: integer(0, 100).default(80),
  goodEuropeanAqiMax: integer(0, 500).default(50),
  relevantPollenMin: number(0, 3).default(1),
});
export type WeatherAdviceThresholds = z.infer<typeof WeatherAdviceThresholds>;

export const WeatherTodayHourlySettings = z.object({
  locationId: LocationId,
  hours: integer(3, 24).default(12),
  interval: WeatherInterval.default("HOURLY"),
  compact: z.boolean().default(false),
  fields: z
    .array(WeatherField)
    .default(["temperature", "rain", "snowfall", "uvIndex", "visibility", "wind"]),
});
export type WeatherTodayHourlySettings = z.infer<typeof WeatherTodayHourlySettings>;

export const WeatherMultiDaySettings = z.object({
  locationId: LocationId,
  days: integer(2, 16).default(5),
  fields: z
    .array(WeatherField)
    .default(["temperature", "rain", "snowfall", "precipitationProbability", "uvIndex", "wind"]),
});
export type WeatherMultiDaySettings = z.infer<typeof WeatherMultiDaySettings>;

export const WeatherDailyAdviceSettings = z.object({
  locationId: LocationId,
  daySwitchHour: integer(0, 23).default(20),
  visibleAdvice: z
    .array(WeatherAdviceKind)
    .default(["rain", "umbrella", "uv", "airQuality", "sunset"]),
  pollenPartRegionId: integer().nullable().default(null),
  ninaArs: z.string().regex(/^\d{12}$/).nullable().default(null),
  thresholds: WeatherAdviceThresholds.prefault({}),
});
export type WeatherDailyAdviceSettings = z.infer<typeof WeatherDailyAdviceSettings>;

export const RainRadarSettings = z.object({
  locationId: LocationId,
  zoom: integer(6, 12).default(8),
  frameWindow: RadarFrameWindow.default("RADAR_NOWCAST"),
  autoPlay: z.boolean().default(true),
  opacity: number(0.3, 1).default(0.7),
  showLegend: z.boolean().default(true),
  showForecast: z.boolean().default(true),
});
export type RainRadarSettings = z.infer<typeof RainRadarSettings>;

export const CalendarAgendaSettings = z.object({
  calendarIds: IdList,
  maxEvents: integer(1, 20).default(5),
  showOverdueMinutes: integer(0, 240).default(60),
  days: integer(1, 7).default(7),
  adjustHeight: z.boolean().default(false),
});
export type CalendarAgendaSettings = z.infer<typeof CalendarAgendaSettings>;

export const CalendarViewSettings = z.object({
  calendarIds: IdList,
  // The year view is not offered in a widget.
  defaultViewMode: CalendarViewMode.exclude(["YEAR"]).default("WEEK"),
  adjustHeight: z.boolean().default(false),
});
export type CalendarViewSettings = z.infer<typeof CalendarViewSettings>;

export const TimetableWidgetSettings = z.object({
  timetableId: text({ min: 1 }).nullable().default(null),
  showCurrentDayOnly: z.boolean().default(false),
  orientation: Orientation.default("HORIZONTAL"),
});
export type TimetableWidgetSettings = z.infer<typeof TimetableWidgetSettings>;

export const WebuntisWidgetSettings = z.object({
  connectionId: z.string().default(""),
  view: WebuntisView.default("WEEK"),
  orientation: Orientation.default("HORIZONTAL"),
  highlightChanges: z.boolean().default(true),
  separateTimes: z.boolean().default(false),
  daysAhead: integer(1, 21).default(14),
  adjustHeight: z.boolean().default(false),
});
export type WebuntisWidgetSettings = z.infer<typeof WebuntisWidgetSettings>;

export const LibraryLoansSettings = z.object({
  accountIds: IdList,
  dueWithinDays: integer(0, 365).default(30),
  showOverview: z.boolean().default(true),
  expandable: z.boolean().default(false),
  adjustHeight: z.boolean().default(true),
});
export type LibraryLoansSettings = z.infer<typeof LibraryLoansSettings>;

const canteenShape = {
  integrationIds: IdList,
  showReservations: z.boolean().default(true),
  showBookings: z.boolean().default(true),
  bookingDays: integer(1, 30).default(14),
  adjustHeight: z.boolean().default(true),
};

export const CanteenSettings = z.object(canteenShape).check((ctx) => {
  if (!ctx.value.showReservations && !ctx.value.showBookings) {
    ctx.issues.push({
      code: "custom",
      path: ["showReservations"],
      message: "PCA_CANTEEN_RESERVATIONS_OR_BOOKINGS_REQUIRED",
      input: ctx.value,
    });
  }
});
export type CanteenSettings = z.infer<typeof CanteenSettings>;

export const TasksTodaySettings = z.object({ showCompleted: z.boolean().default(true) });
export type TasksTodaySettings = z.infer<typeof TasksTodaySettings>;

export const RoutinesTodaySettings = z.object({ showCompleted: z.boolean().default(true) });
export type RoutinesTodaySettings = z.infer<typeof RoutinesTodaySettings>;

export const ParentVerificationsSettings = z.object({ adjustHeight: z.boolean().default(true) });
export type ParentVerificationsSettings = z.infer<typeof ParentVerificationsSettings>;

export const NotesBoardSettings = z.object({
  boardId: text({ min: 1 }).default("default"),
  accent: NoteColor.default("YELLOW"),
  placeholder: trimmedText({ min: 1, max: 120 }).default("Nachricht schreiben..."),
  adjustHeight: z.boolean().default(false),
  allowAnonymous: z.boolean().default(false),
});
export type NotesBoardSettings = z.infer<typeof NotesBoardSettings>;

export const FootballWidgetSettings = z.object({
  leagueIds: z.array(integer(1)).default(DEFAULT_FOOTBALL_LEAGUES.map((league) => league.id)),
  showQuota: z.boolean().default(true),
  showLogos: z.boolean().default(true),
  adjustHeight: z.boolean().default(false),
  showDateToggle: z.boolean().default(true),
  showLeagueFilter: z.boolean().default(true),
  visibleDates: z.array(FootballDay).default(["YESTERDAY", "TODAY", "TOMORROW"]),
});
export type FootballWidgetSettings = z.infer<typeof FootballWidgetSettings>;

export const StarsSummarySettings = z.object({
  personIds: IdList,
  weekStartsOn: Weekday.default("MONDAY"),
  adjustHeight: z.boolean().default(true),
});
export type StarsSummarySettings = z.infer<typeof StarsSummarySettings>;

// A settings change: every field of every widget type, optional and without
// its default (a given thresholds record still gets its own defaults). One
// days field serves the multi-day forecast and the agenda, and the canteen
// rule is left to the full settings record.
export const WidgetSettingsPatch = z.object({
  ...optionalWithoutDefaults(WeatherTodayHourlySettings.shape),
  ...optionalWithoutDefaults(WeatherMultiDaySettings.shape),
  ...optionalWithoutDefaults(WeatherDailyAdviceSettings.shape),
  ...optionalWithoutDefaults(RainRadarSettings.shape),
  ...optionalWithoutDefaults(CalendarAgendaSettings.shape),
  ...optionalWithoutDefaults(CalendarViewSettings.shape),
  ...optionalWithoutDefaults(TimetableWidgetSettings.shape),
  ...optionalWithoutDefaults(WebuntisWidgetSettings.shape),
  ...optionalWithoutDefaults(LibraryLoansSettings.shape),
  ...optionalWithoutDefaults(canteenShape),
  ...optionalWithoutDefaults(TasksTodaySettings.shape),
  ...optionalWithoutDefaults(RoutinesTodaySettings.shape),
  ...optionalWithoutDefaults(ParentVerificationsSettings.shape),
  ...optionalWithoutDefaults(NotesBoardSettings.shape),
  ...optionalWithoutDefaults(FootballWidgetSettings.shape),
  ...optionalWithoutDefaults(StarsSummarySettings.shape),
  days: integer(1, 16).optional(),
});
export type WidgetSettingsPatch = z.input<typeof WidgetSettingsPatch>;
