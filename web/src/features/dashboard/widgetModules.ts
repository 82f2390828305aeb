// Where each widget type's body and settings form live. Each module is
// loaded on first use, so the first screen needs only the registry; the
// registry takes the component from its module by export name.
import type { WidgetType } from "../../contract";

export interface WidgetModule {
  load: () => Promise<Record<string, unknown>>;
  exportName: string;
}

export const widgetBodyModules: Record<WidgetType, WidgetModule> = {
  "tasks.today": { load: () => import("../widgets/tasks/TasksTodayWidget"), exportName: "TasksTodayWidget" },
  "routines.today": { load: () => import("../widgets/routines/RoutinesTodayWidget"), exportName: "RoutinesTodayWidget" },
  "stars.summary": { load: () => import("../widgets/stars/StarsSummaryWidget"), exportName: "StarsSummaryWidget" },
  "parent.verifications": { load: () => import("../widgets/verifications/ParentVerificationsWidget"), exportName: "ParentVerificationsWidget" },
  "notes.board": { load: () => import("../widgets/notes/NotesBoardWidget"), exportName: "NotesBoardWidget" },
  "calendar.agenda": { load: () => import("../widgets/calendar/CalendarAgendaWidget"), exportName: "CalendarAgendaWidget" },
  "calendar.view": { load: () => import("../widgets/calendar/CalendarViewWidget"), exportName: "CalendarViewWidget" },
  "timetable.view": { load: () => import("../widgets/timetable/TimetableWidget"), exportName: "TimetableWidget" },
  "timetable.webuntis": { load: () => import("../widgets/webuntis/WebuntisTimetableWidget"), exportName: "WebuntisTimetableWidget" },
  "library.loans": { load: () => import("../widgets/library/LibraryLoansWidget"), exportName: "LibraryLoansWidget" },
  "canteen.pca": { load: () => import("../widgets/canteen/PcaCanteenWidget"), exportName: "PcaCanteenWidget" },
  "weather.today-hourly": { load: () => import("../widgets/weather/WeatherTodayWidget"), exportName: "WeatherTodayWidget" },
  "weather.multi-day": { load: () => import("../widgets/weather/WeatherForecastWidget"), exportName: "WeatherForecastWidget" },
  "weather.daily-advice": { load: () => import("../widgets/weather/WeatherDailyAdviceWidget"), exportName: "WeatherDailyAdviceWidget" },
  "weather.rain-radar": { load: () => import("../widgets/weather/RainRadarWidget"), exportName: "RainRadarWidget" },
  "football.matches": { load: () => import("../widgets/football/FootballWidget"), exportName: "FootballWidget" },
};

export const widgetSettingsModules: Record<WidgetType, WidgetModule> = {
  "tasks.today": { load: () => import("../widgets/tasks/TasksTodaySettingsForm"), exportName: "TasksTodaySettingsForm" },
  "routines.today": { load: () => import("../widgets/routines/RoutinesTodaySettingsForm"), exportName: "RoutinesTodaySettingsForm" },
  "stars.summary": { load: () => import("../widgets/stars/StarsSummarySettingsForm"), exportName: "StarsSummarySettingsForm" },
  "parent.verifications": { load: () => import("../widgets/verifications/ParentVerificationsSettingsForm"), exportName: "ParentVerificationsSettingsForm" },
  "notes.board": { load: () => import("../widgets/notes/NotesBoardSettingsForm"), exportName: "NotesBoardSettingsForm" },
  "calendar.agenda": { load: () => import("../widgets/calendar/CalendarWidgetSettingsForm"), exportName: "CalendarWidgetSettingsForm" },
  "calendar.view": { load: () => import("../widgets/calendar/CalendarWidgetSettingsForm"), exportName: "CalendarWidgetSettingsForm" },
  "timetable.view": { load: () => import("../widgets/timetable/TimetableWidgetSettingsForm"), exportName: "TimetableWidgetSettingsForm" },
  "timetable.webuntis": { load: () => import("../widgets/webuntis/WebuntisWidgetSettingsForm"), exportName: "WebuntisWidgetSettingsForm" },
  "library.loans": { load: () => import("../widgets/library/LibraryLoansSettingsForm"), exportName: "LibraryLoansSettingsForm" },
  "canteen.pca": { load: () => import("../widgets/canteen/PcaCanteenSettingsForm"), exportName: "PcaCanteenSettingsForm" },
  "weather.today-hourly": { load: () => import("../widgets/weather/WeatherTodaySettingsForm"), exportName: "WeatherTodaySettingsForm" },
  "weather.multi-day": { load: () => import("../widgets/weather/WeatherForecastSettingsForm"), exportName: "WeatherForecastSettingsForm" },
  "weather.daily-advice": { load: () => import("../widgets/weather/WeatherDailyAdviceSettingsForm"), exportName: "WeatherDailyAdviceSettingsForm" },
  "weather.rain-radar": { load: () => import("../widgets/weather/RainRadarSettingsForm"), exportName: "RainRadarSettingsForm" },
  "football.matches": { load: () => import("../widgets/football/FootballSettingsForm"), exportName: "FootballSettingsForm" },
};
