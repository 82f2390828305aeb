// The data the core computes for each widget, and the records that only
// widgets show (weather, football, notes, library loans, canteen, stars).
import * as z from "zod";
import {
  AdviceSeverity,
  FootballDataSource,
  FootballMatchStatus,
  FootballWarning,
  LoanStatus,
  NoteColor,
  NoteStatus,
  SchoolWeekday,
  StarSourceType,
  UserRole,
  WeatherAdviceKind,
  WeatherConditionSeverity,
  WebuntisChangeKind,
} from "./enums.js";
import { Calendar, CalendarEvent } from "./calendars.js";
import { AvatarValue, DateString, HexColor, integer, number, text, trimmedText } from "./primitives.js";
import { RoutineInstance, Task } from "./tasks.js";
import { EffectiveTimetable, TimetableSummary } from "./timetables.js";

// The core sends exactly these texts, and the check compares them whole.
export const WEATHER_FORECAST_ATTRIBUTION = "Weather data by Open-Meteo.com";
export const RADAR_FORECAST_ATTRIBUTION = "Forecast by Open-Meteo DWD ICON-D2";
export const RADAR_ATTRIBUTION = "Radar data by Deutscher Wetterdienst (DWD)";

const NonEmpty = text({ min: 1 });
const Measure = z.number().nullable();

export const WeatherLocation = z.object({
  id: NonEmpty,
  familyId: NonEmpty,
  label: NonEmpty,
  latitude: z.number(),
  longitude: z.number(),
  timezone: NonEmpty,
  countryCode: z.string().nullable(),
  admin1: z.string().nullable(),
  createdAt: z.string(),
  updatedAt: z.string(),
});
export type WeatherLocation = z.infer<typeof WeatherLocation>;

export const WeatherLocationInput = z.object({
  label: trimmedText({ min: 1 }),
  latitude: number(-90, 90),
  longitude: number(-180, 180),
  timezone: trimmedText({ min: 1 }),
  countryCode: trimmedText({ min: 1 }).nullable().optional(),
  admin1: trimmedText({ min: 1 }).nullable().optional(),
});
export type WeatherLocationInput = z.input<typeof WeatherLocationInput>;

export const WeatherCondition = z.object({
  code: integer().nullable(),
  key: z.string(),
  label: z.string(),
  severity: WeatherConditionSeverity,
});
export type WeatherCondition = z.infer<typeof WeatherCondition>;

const currentWeatherShape = {
  time: z.string(),
  temperature: Measure,
  apparentTemperature: Measure,
  precipitation: Measure,
  rain: Measure,
  snowfall: Measure,
  cloudCover: Measure,
  windSpeed: Measure,
  windGusts: Measure,
  isDay: z.boolean().nullable(),
  condition: WeatherCondition,
};

export const WeatherCurrent = z.object(currentWeatherShape);
export type WeatherCurrent = z.infer<typeof WeatherCurrent>;

// One hour has everything the current weather has, and three values more.
export const WeatherHour = z.object({
  ...currentWeatherShape,
  precipitationProbability: Measure,
  uvIndex: Measure,
  visibility: Measure,
});
export type WeatherHour = z.infer<typeof WeatherHour>;

export const WeatherDay = z.object({
  date: z.string(),
  temperatureMax: Measure,
  temperatureMin: Measure,
  apparentTemperatureMax: Measure,
  apparentTemperatureMin: Measure,
  rainSum: Measure,
  snowfallSum: Measure,
  precipitationSum: Measure,
  precipitationProbabilityMax: Measure,
  uvIndexMax: Measure,
  sunrise: z.string().nullable(),
  sunset: z.string().nullable(),
  daylightDuration: Measure,
  sunshineDuration: Measure,
  cloudCoverMean: Measure,
  moonPhase: Measure,
  windSpeedMax: Measure,
  windGustsMax: Measure,
  condition: WeatherCondition,
});
export type WeatherDay = z.infer<typeof WeatherDay>;

export const WeatherForecastData = z.object({
  location: WeatherLocation.nullable(),
  fetchedAt: z.string().nullable(),
  current: WeatherCurrent.nullable(),
  todayHourly: z.array(WeatherHour),
  nextDays: z.array(WeatherDay),
  attribution: z.literal(WEATHER_FORECAST_ATTRIBUTION),
});
export type WeatherForecastData = z.infer<typeof WeatherForecastData>;

export const WeatherAdviceItem = z.object({
  kind: WeatherAdviceKind,
  title: z.string(),
  detail: z.string().nullable(),
  severity: AdviceSeverity,
  value: z.string().nullable(),
  source: z.string(),
});
export type WeatherAdviceItem = z.infer<typeof WeatherAdviceItem>;

export const WeatherDailyAdviceData = z.object({
  location: WeatherLocation.nullable(),
  targetDate: z.string(),
  generatedAt: z.string(),
  items: z.array(WeatherAdviceItem),
  sources: z.array(z.string()),
});
export type WeatherDailyAdviceData = z.infer<typeof WeatherDailyAdviceData>;

export const RainRadarForecastEntry = z.object({
  time: NonEmpty,
  precipitation: Measure,
  rain: Measure,
  precipitationProbability: Measure,
});
export type RainRadarForecastEntry = z.infer<typeof RainRadarForecastEntry>;

export const RainRadarData = z.object({
  location: WeatherLocation.nullable(),
  generatedAt: z.string(),
  wmsUrl: z.url(),
  layer: NonEmpty,
  times: z.array(NonEmpty),
  defaultTime: NonEmpty.nullable(),
  legendUrl: z.url().nullable(),
  forecast: z.array(RainRadarForecastEntry).default([]),
  forecastAttribution: z.literal(RADAR_FORECAST_ATTRIBUTION).nullable().default(null),
  attribution: z.literal(RADAR_ATTRIBUTION),
  // The base map's tile address (a z/x/y template) and the attribution its
  // terms require, both set on the core; a core that sends none leaves the
  // widget on OpenStreetMap's own tiles.
  tileUrl: z.string().nullable().default(null),
  tileAttribution: z.string().nullable().default(null),
});
export type RainRadarData = z.infer<typeof RainRadarData>;

export const PollenRegion = z.object({
  regionId: integer(),
  regionName: z.string(),
  partRegionId: integer(),
  partRegionName: z.string(),
});
export type PollenRegion = z.infer<typeof PollenRegion>;

export const WarningRegion = z.object({
  ars: z.string().regex(/^\d{12}$/),
  name: z.string(),
  state: z.string().nullable(),
});
export type WarningRegion = z.infer<typeof WarningRegion>;

export const CalendarWidgetData = z.object({
  calendars: z.array(Calendar),
  events: z.array(CalendarEvent),
  generatedAt: z.string(),
});
export type CalendarWidgetData = z.infer<typeof CalendarWidgetData>;

export const TimetableWidgetData = z.object({
  availableTimetables: z.array(TimetableSummary),
  selectedTimetableId: NonEmpty.nullable(),
  effective: EffectiveTimetable.nullable(),
  generatedAt: z.string(),
});
export type TimetableWidgetData = z.infer<typeof TimetableWidgetData>;

export const WebuntisLessonChange = z.object({
  code: z.string(),
  label: z.string().nullable(),
  kind: WebuntisChangeKind,
  info: z.string().nullable(),
});
export type WebuntisLessonChange = z.infer<typeof WebuntisLessonChange>;

// Times are minutes after midnight.
export const WebuntisLesson = z.object({
  id: integer(),
  date: DateString,
  startMinutes: integer(0, 1440),
  endMinutes: integer(0, 1440),
  lessonNumber: integer().nullable(),
  subject: z.string().nullable(),
  topic: z.string().nullable(),
  room: z.string().nullable(),
  teacher: z.string().nullable(),
  roomName: z.string().nullable().optional(),
  teacherName: z.string().nullable().optional(),
  change: WebuntisLessonChange.nullable(),
});
export type WebuntisLesson = z.infer<typeof WebuntisLesson>;

export const WebuntisTimetableData = z.object({
  days: z.array(
    z.object({ date: DateString, weekday: SchoolWeekday.nullable(), lessons: z.array(WebuntisLesson) }),
  ),
  schoolLabel: z.string().nullable(),
  className: z.string().nullable(),
  lastFetchedAt: z.string().nullable(),
  connectionOk: z.boolean(),
  generatedAt: z.string(),
});
export type WebuntisTimetableData = z.infer<typeof WebuntisTimetableData>;

export const LibraryAccount = z.object({
  id: NonEmpty,
  name: NonEmpty,
  portalUrl: NonEmpty,
  lastFetchedAt: z.string().nullable(),
  connectionOk: z.boolean(),
  totalLoans: integer(0),
  nextDueDate: DateString.nullable(),
});
export type LibraryAccount = z.infer<typeof LibraryAccount>;

export const LibraryLoan = z.object({
  id: NonEmpty,
  accountId: NonEmpty,
  title: NonEmpty,
  mediaType: NonEmpty.nullable(),
  dueDate: DateString,
  status: LoanStatus,
  renewable: z.boolean().nullable().default(null),
});
export type LibraryLoan = z.infer<typeof LibraryLoan>;

export const LibraryLoansData = z.object({
  accounts: z.array(LibraryAccount),
  loans: z.array(LibraryLoan),
  generatedAt: z.string(),
});
export type LibraryLoansData = z.infer<typeof LibraryLoansData>;

const Currency = NonEmpty.default("EUR");

export const CanteenBooking = z.object({
  id: NonEmpty,
  integrationId: NonEmpty,
  accountName: NonEmpty,
  date: DateString,
  bookedAt: z.string().nullable(),
  title: NonEmpty,
  amount: z.number(),
  currency: Currency,
});
export type CanteenBooking = z.infer<typeof CanteenBooking>;

export const CanteenReservation = z.object({
  id: NonEmpty,
  integrationId: NonEmpty,
  accountName: NonEmpty,
  date: DateString,
  title: NonEmpty,
  price: z.number(),
  currency: Currency,
  status: integer().nullable(),
  retrievedAt: z.string().nullable(),
});
export type CanteenReservation = z.infer<typeof CanteenReservation>;

export const CanteenAccount = z.object({
  id: NonEmpty,
  name: NonEmpty,
  username: NonEmpty,
  displayName: NonEmpty.nullable(),
  cardId: NonEmpty.nullable(),
  lastFetchedAt: z.string().nullable(),
  connectionOk: z.boolean(),
  bookingCount: integer(0),
  reservationCount: integer(0).default(0),
  reservations: z.array(CanteenReservation).default([]),
  bookings: z.array(CanteenBooking).default([]),
});
export type CanteenAccount = z.infer<typeof CanteenAccount>;

export const CanteenData = z.object({ accounts: z.array(CanteenAccount), generatedAt: z.string() });
export type CanteenData = z.infer<typeof CanteenData>;

export const ProgressCount = z.object({ completed: integer(0), total: integer(0) });
export type ProgressCount = z.infer<typeof ProgressCount>;

export const TasksTodayData = z.object({
  tasks: z.array(Task),
  progress: ProgressCount,
  generatedAt: z.string(),
});
export type TasksTodayData = z.infer<typeof TasksTodayData>;

export const RoutinesTodayData = z.object({
  routines: z.array(RoutineInstance),
  progress: ProgressCount,
  generatedAt: z.string(),
});
export type RoutinesTodayData = z.infer<typeof RoutinesTodayData>;

export const ParentVerificationsData = z.object({
  tasks: z.array(Task),
  routines: z.array(RoutineInstance),
  generatedAt: z.string(),
});
export type ParentVerificationsData = z.infer<typeof ParentVerificationsData>;

export const NoteBoardItem = z.object({
  id: NonEmpty,
  familyId: NonEmpty,
  boardId: NonEmpty,
  text: NonEmpty,
  color: NoteColor,
  status: NoteStatus,
  // Null for a note written without a session.
  createdByUserId: NonEmpty.nullable(),
  createdByDisplayName: NonEmpty.nullable().optional(),
  createdAt: z.string(),
  updatedAt: z.string(),
  archivedAt: z.string().nullable(),
});
export type NoteBoardItem = z.infer<typeof NoteBoardItem>;

const NoteText = trimmedText({ min: 1, max: 180 });

export const NoteInput = z.object({ text: NoteText, color: NoteColor.optional() });
export type NoteInput = z.input<typeof NoteInput>;

export const NotePatch = z.object({ text: NoteText.optional(), color: NoteColor.optional() });
export type NotePatch = z.input<typeof NotePatch>;

export const NotesBoardData = z.object({
  boardId: NonEmpty,
  items: z.array(NoteBoardItem),
  generatedAt: z.string(),
});
export type NotesBoardData = z.infer<typeof NotesBoardData>;

export const StarEntry = z.object({
  id: NonEmpty,
  sourceType: StarSourceType,
  sourceId: NonEmpty,
  sourceTitle: NonEmpty,
  stars: integer(),
  occurredAt: z.string(),
});
export type StarEntry = z.infer<typeof StarEntry>;

export const StarsPerson = z.object({
  id: NonEmpty,
  displayName: NonEmpty,
  role: UserRole,
  avatar: AvatarValue.nullable(),
  color: HexColor.nullable(),
  totalStars: integer(),
  weekStars: integer(),
  weekEntries: z.array(StarEntry),
});
export type StarsPerson = z.infer<typeof StarsPerson>;

export const StarsSummaryData = z.object({
  weekStart: z.string(),
  weekEnd: z.string(),
  generatedAt: z.string(),
  people: z.array(StarsPerson),
});
export type StarsSummaryData = z.infer<typeof StarsSummaryData>;

const ScorePair = z.object({ home: integer().nullable(), away: integer().nullable() });

export const FootballTeam = z.object({
  id: integer(),
  name: NonEmpty,
  logoUrl: z.string().nullable(),
  winner: z.boolean().nullable(),
});
export type FootballTeam = z.infer<typeof FootballTeam>;

export const FootballMatch = z.object({
  id: integer(),
  date: DateString,
  kickoffAtUtc: z.string(),
  venue: z.string().nullable(),
  status: FootballMatchStatus,
  // Minutes played.
  elapsed: integer().nullable(),
  league: z.object({
    id: integer(),
    name: NonEmpty,
    country: z.string().nullable(),
    season: integer().nullable(),
    round: z.string().nullable(),
    logoUrl: z.string().nullable(),
  }),
  homeTeam: FootballTeam,
  awayTeam: FootballTeam,
  score: z.object({
    home: integer().nullable(),
    away: integer().nullable(),
    halftime: ScorePair.nullable(),
    extraTime: ScorePair.nullable(),
    penalty: ScorePair.nullable(),
  }),
});
export type FootballMatch = z.infer<typeof FootballMatch>;

export const FootballLeague = z.object({
  id: integer(1),
  key: NonEmpty,
  name: NonEmpty,
  shortName: NonEmpty,
  country: NonEmpty,
});
export type FootballLeague = z.infer<typeof FootballLeague>;

export const FootballMatchesMeta = z.object({
  cached: z.boolean(),
  stale: z.boolean(),
  fetchedAt: z.string().nullable(),
  source: FootballDataSource,
  nextRefreshAt: z.string().nullable(),
  warning: FootballWarning.nullable(),
  quota: z.object({ limit: integer().nullable(), remaining: integer().nullable(), used: integer().nullable() }),
});
export type FootballMatchesMeta = z.infer<typeof FootballMatchesMeta>;

export const FootballMatchDay = z.object({
  date: DateString,
  matches: z.array(FootballMatch),
  meta: FootballMatchesMeta,
});
export type FootballMatchDay = z.infer<typeof FootballMatchDay>;

export const FootballWidgetData = z.object({
  date: DateString,
  matches: z.array(FootballMatch),
  availableLeagues: z.array(FootballLeague),
  meta: FootballMatchesMeta,
  generatedAt: z.string(),
});
export type FootballWidgetData = z.infer<typeof FootballWidgetData>;

export const FootballRefreshInput = z.object({ date: DateString });
export type FootballRefreshInput = z.input<typeof FootballRefreshInput>;
