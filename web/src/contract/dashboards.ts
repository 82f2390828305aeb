// Dashboard layouts, widgets, the widget catalogue and the two dashboards.
import * as z from "zod";
import { DashboardLayoutStatus, DashboardScopeType, WidgetStatus, WidgetType } from "./enums.js";
import { CalendarEvent } from "./calendars.js";
import { Profile, User } from "./people.js";
import { integer, JsonValue, text, trimmedText } from "./primitives.js";
import { RoutineInstance, Task } from "./tasks.js";
import {
  CalendarAgendaSettings,
  CalendarViewSettings,
  CanteenSettings,
  FootballWidgetSettings,
  LibraryLoansSettings,
  NotesBoardSettings,
  ParentVerificationsSettings,
  RainRadarSettings,
  RoutinesTodaySettings,
  StarsSummarySettings,
  TasksTodaySettings,
  TimetableWidgetSettings,
  WeatherDailyAdviceSettings,
  WeatherMultiDaySettings,
  WeatherTodayHourlySettings,
  WebuntisWidgetSettings,
} from "./widget-settings.js";
import {
  CalendarWidgetData,
  CanteenData,
  FootballWidgetData,
  LibraryLoansData,
  NotesBoardData,
  ParentVerificationsData,
  ProgressCount,
  RainRadarData,
  RoutinesTodayData,
  StarsSummaryData,
  TasksTodayData,
  TimetableWidgetData,
  WeatherDailyAdviceData,
  WeatherForecastData,
  WebuntisTimetableData,
} from "./widget-data.js";

const NonEmpty = text({ min: 1 });

// The family scope is the kiosk home's dashboard; a user scope is one person's.
export const DashboardScope = z.discriminatedUnion("type", [
  z.object({ type: z.literal("FAMILY") }),
  z.object({ type: z.literal("USER"), userId: NonEmpty }),
]);
export type DashboardScope = z.infer<typeof DashboardScope>;

// In grid units.
export const WidgetPosition = z.object({
  x: integer(0),
  y: integer(0),
  w: integer(1),
  h: integer(1),
  minW: integer(1),
  minH: integer(1),
});
export type WidgetPosition = z.infer<typeof WidgetPosition>;

const widgetBase = {
  id: NonEmpty,
  layoutId: NonEmpty,
  title: NonEmpty,
  position: WidgetPosition,
  enabled: z.boolean(),
  status: WidgetStatus,
  createdAt: z.string(),
  updatedAt: z.string(),
};

// Null render data: the core has nothing to show yet.
function widgetOf<Type extends WidgetType, Settings extends z.ZodType, Data extends z.ZodType>(
  widgetType: Type,
  settings: Settings,
  renderData: Data,
) {
  return z.object({ ...widgetBase, widgetType: z.literal(widgetType), settings, renderData: renderData.nullable() });
}

export const Widget = z.discriminatedUnion("widgetType", [
  widgetOf("weather.today-hourly", WeatherTodayHourlySettings, WeatherForecastData),
  widgetOf("weather.multi-day", WeatherMultiDaySettings, WeatherForecastData),
  widgetOf("weather.daily-advice", WeatherDailyAdviceSettings, WeatherDailyAdviceData),
  widgetOf("weather.rain-radar", RainRadarSettings, RainRadarData),
  widgetOf("calendar.agenda", CalendarAgendaSettings, CalendarWidgetData),
  widgetOf("calendar.view", CalendarViewSettings, CalendarWidgetData),
  widgetOf("timetable.view", TimetableWidgetSettings, TimetableWidgetData),
  widgetOf("timetable.webuntis", WebuntisWidgetSettings, WebuntisTimetableData),
  widgetOf("library.loans", LibraryLoansSettings, LibraryLoansData),
  widgetOf("canteen.pca", CanteenSettings, CanteenData),
  widgetOf("tasks.today", TasksTodaySettings, TasksTodayData),
  widgetOf("routines.today", RoutinesTodaySettings, RoutinesTodayData),
  widgetOf("parent.verifications", ParentVerificationsSettings, ParentVerificationsData),
  widgetOf("notes.board", NotesBoardSettings, NotesBoardData),
  widgetOf("football.matches", FootballWidgetSettings, FootballWidgetData),
  widgetOf("stars.summary", StarsSummarySettings, StarsSummaryData),
]);
export type Widget = z.infer<typeof Widget>;

export const DashboardLayout = z.object({
  id: NonEmpty,
  familyId: NonEmpty,
  scope: DashboardScope,
  status: DashboardLayoutStatus,
  version: integer(1),
  widgets: z.array(Widget),
  createdAt: z.string(),
  updatedAt: z.string(),
  publishedAt: z.string().nullable(),
});
export type DashboardLayout = z.infer<typeof DashboardLayout>;

// Default settings in the catalogue are strict: no keys beyond those of the type.
function catalogEntryOf<Type extends WidgetType, Settings extends z.ZodObject>(
  widgetType: Type,
  settings: Settings,
) {
  return z.object({
    widgetType: z.literal(widgetType),
    title: z.string(),
    description: z.string(),
    defaultPosition: WidgetPosition,
    supportedScopes: z.array(DashboardScopeType).min(1),
    defaultSettings: settings.strict(),
  });
}

export const WidgetCatalogEntry = z.discriminatedUnion("widgetType", [
  catalogEntryOf("weather.today-hourly", WeatherTodayHourlySettings),
  catalogEntryOf("weather.multi-day", WeatherMultiDaySettings),
  catalogEntryOf("weather.daily-advice", WeatherDailyAdviceSettings),
  catalogEntryOf("weather.rain-radar", RainRadarSettings),
  catalogEntryOf("calendar.agenda", CalendarAgendaSettings),
  catalogEntryOf("calendar.view", CalendarViewSettings),
  catalogEntryOf("timetable.view", TimetableWidgetSettings),
  catalogEntryOf("timetable.webuntis", WebuntisWidgetSettings),
  catalogEntryOf("library.loans", LibraryLoansSettings),
  catalogEntryOf("canteen.pca", CanteenSettings),
  catalogEntryOf("tasks.today", TasksTodaySettings),
  catalogEntryOf("routines.today", RoutinesTodaySettings),
  catalogEntryOf("parent.verifications", ParentVerificationsSettings),
  catalogEntryOf("notes.board", NotesBoardSettings),
  catalogEntryOf("football.matches", FootballWidgetSettings),
  catalogEntryOf("stars.summary", StarsSummarySettings),
]);
export type WidgetCatalogEntry = z.infer<typeof WidgetCatalogEntry>;

const WidgetTitle = trimmedText({ min: 1 });

// The editor sends the widget type alone.
export const AddWidgetInput = z.object({
  widgetType: WidgetType,
  title: WidgetTitle.optional(),
  settings: JsonValue.optional(),
  position: WidgetPosition.optional(),
});
export type AddWidgetInput = z.input<typeof AddWidgetInput>;

export const AddWidgetRequest = z.object({ scope: DashboardScope, widget: AddWidgetInput });
export type AddWidgetRequest = z.input<typeof AddWidgetRequest>;

export const WidgetPatch = z.object({
  title: WidgetTitle.optional(),
  settings: JsonValue.optional(),
  enabled: z.boolean().optional(),
});
export type WidgetPatch = z.input<typeof WidgetPatch>;

export const WidgetMoveInput = z.object({ position: WidgetPosition });
export type WidgetMoveInput = z.input<typeof WidgetMoveInput>;

// The kiosk home.
export const FamilyDashboard = z.object({
  date: z.string(),
  eventsToday: z.array(CalendarEvent),
  upcomingFamilyEvents: z.array(CalendarEvent),
  familyTasks: z.array(Task),
  profiles: z.array(Profile),
  starTotals: z.array(
    z.object({ userId: NonEmpty, total: integer(0), today: integer(0), week: integer(0) }),
  ),
  widgets: z.array(Widget).optional(),
  summary: z.object({
    activeProfiles: integer(0),
    openFamilyTasks: integer(0),
    profileTimeoutSeconds: integer(1),
  }),
});
export type FamilyDashboard = z.infer<typeof FamilyDashboard>;

// One person's dashboard; its user's permissions are what the permission cache keeps.
export const PersonalDashboard = z.object({
  user: User,
  date: z.string(),
  greeting: z.enum(["Guten Morgen", "Guten Tag", "Guten Abend"]),
  eventsToday: z.array(CalendarEvent),
  tasksToday: z.array(Task),
  routinesToday: z.array(RoutineInstance),
  widgets: z.array(Widget).optional(),
  tomorrow: z.object({
    events: z.array(CalendarEvent),
    tasks: z.array(Task),
    routines: z.array(RoutineInstance),
  }),
  summary: z.object({ tasks: ProgressCount, routines: ProgressCount }),
});
export type PersonalDashboard = z.infer<typeof PersonalDashboard>;
