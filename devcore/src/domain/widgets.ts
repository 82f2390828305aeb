// Widgets: the catalogue, settings with their defaults, and the render data
// the core computes for each widget on every read.
import type * as z from "zod";

import {
  CalendarAgendaSettings,
  CalendarViewSettings,
  CanteenSettings,
  DEFAULT_FOOTBALL_LEAGUES,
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
  type DashboardLayout,
  type DashboardScope,
  type DashboardScopeType,
  type LoanStatus,
  type Widget,
  type WidgetCatalogEntry,
  type WidgetPosition,
  type WidgetType,
} from "../contract.ts";
import type { StoredLayout, StoredWidget, State } from "../store/state.ts";
import { addDays, localDate, newId, weekdayOf, weekStartOn } from "../time.ts";
import { calendarsForScope, eventsBetween, eventView } from "./calendars.ts";
import { routinesOfDay, routineView } from "./routines.ts";
import { assigneesOf, taskView, tasksOfDay } from "./tasks.ts";
import { effectiveOf, summaryOf } from "./timetables.ts";
import { dailyAdvice, footballDay, footballMeta, forecast, rainRadar } from "./weather.ts";

interface WidgetKind {
  settings: z.ZodType;
  title: string;
  description: string;
  position: Omit<WidgetPosition, "x" | "y">;
  scopes: DashboardScopeType[];
}

const BOTH: DashboardScopeType[] = ["FAMILY", "USER"];
// Heights in grid rows of 42 px plus a 16 px gap: a card of h rows is 58 h - 16 px high. Cards whose
// height does not follow their content get enough rows to show a useful part of it without scrolling.
const size = (w: number, h: number, minW = 2, minH = 2) => ({ w, h, minW, minH });

export const WIDGET_KINDS: Record<WidgetType, WidgetKind> = {
  "weather.today-hourly": { settings: WeatherTodayHourlySettings, title: "Wetter heute", description: "Das Wetter des Tages Stunde für Stunde.", position: size(6, 5, 3, 4), scopes: BOTH },
  "weather.multi-day": { settings: WeatherMultiDaySettings, title: "Wetter der nächsten Tage", description: "Vorhersage für mehrere Tage.", position: size(6, 5, 3, 4), scopes: BOTH },
  "weather.daily-advice": { settings: WeatherDailyAdviceSettings, title: "Wetter-Tipps", description: "Schirm, Sonnencreme und mehr für den Tag.", position: size(4, 6, 2, 4), scopes: BOTH },
  "weather.rain-radar": { settings: RainRadarSettings, title: "Regenradar", description: "Niederschlag der letzten Stunde und Vorhersage.", position: size(6, 11, 3, 9), scopes: BOTH },
  "calendar.agenda": { settings: CalendarAgendaSettings, title: "Termine", description: "Die nächsten Termine als Liste.", position: size(4, 7), scopes: BOTH },
  "calendar.view": { settings: CalendarViewSettings, title: "Kalender", description: "Tag, Woche oder Monat im Überblick.", position: size(8, 10, 4, 4), scopes: BOTH },
  "timetable.view": { settings: TimetableWidgetSettings, title: "Stundenplan", description: "Der Stundenplan eines Kindes.", position: size(6, 9, 3, 3), scopes: BOTH },
  "timetable.webuntis": { settings: WebuntisWidgetSettings, title: "WebUntis", description: "Stundenplan mit Vertretungen aus WebUntis.", position: size(6, 9, 3, 3), scopes: BOTH },
  "library.loans": { settings: LibraryLoansSettings, title: "Bibliothek", description: "Ausgeliehene Medien und Rückgabetermine.", position: size(4, 4), scopes: BOTH },
  "canteen.pca": { settings: CanteenSettings, title: "Mensa", description: "Bestellungen und Buchungen der Schulmensa.", position: size(4, 4), scopes: BOTH },
  "tasks.today": { settings: TasksTodaySettings, title: "Aufgaben heute", description: "Was heute zu tun ist.", position: size(4, 4), scopes: BOTH },
  "routines.today": { settings: RoutinesTodaySettings, title: "Routinen heute", description: "Morgen- und Abendroutinen zum Abhaken.", position: size(4, 4), scopes: BOTH },
  "parent.verifications": { settings: ParentVerificationsSettings, title: "Zu bestätigen", description: "Erledigte Aufgaben und Routinen, die auf Bestätigung warten.", position: size(4, 4), scopes: BOTH },
  "notes.board": { settings: NotesBoardSettings, title: "Pinnwand", description: "Notizen für die ganze Familie.", position: size(4, 6), scopes: BOTH },
  "football.matches": { settings: FootballWidgetSettings, title: "Fußball", description: "Spiele und Ergebnisse des Tages.", position: size(4, 8), scopes: BOTH },
  "stars.summary": { settings: StarsSummarySettings, title: "Sterne", description: "Gesammelte Sterne der Woche.", position: size(4, 4), scopes: BOTH },
};

export function widgetCatalog(): WidgetCatalogEntry[] {
  return (Object.entries(WIDGET_KINDS) as Array<[WidgetType, WidgetKind]>).map(([widgetType, kind]) => ({
    widgetType,
    title: kind.title,
    description: kind.description,
    defaultPosition: { x: 0, y: 0, ...kind.position },
    supportedScopes: kind.scopes,
    defaultSettings: kind.settings.parse({}),
  })) as WidgetCatalogEntry[];
}

export function sameScope(a: DashboardScope, b: DashboardScope): boolean {
  return a.type === b.type && (a.type === "FAMILY" || (b.type === "USER" && a.userId === b.userId));
}

/** The published layout of a scope; a scope that has none gets an empty one. */
export function publishedLayout(state: State, scope: DashboardScope, now: Date): { layout: StoredLayout; made: boolean } {
  const existing = state.layouts.find((l) => l.status === "PUBLISHED" && sameScope(l.scope, scope));
  if (existing) return { layout: existing, made: false };
  const at = now.toISOString();
  const layout: StoredLayout = {
    id: newId("layout"),
    familyId: state.family?.id ?? "",
    scope,
    status: "PUBLISHED",
    version: 1,
    widgets: [],
    createdAt: at,
    updatedAt: at,
    publishedAt: at,
  };
  state.layouts.push(layout);
  return { layout, made: true };
}

export function newWidget(
  layoutId: string,
  widgetType: WidgetType,
  settings: Record<string, unknown>,
  title: string | undefined,
  position: WidgetPosition,
  now: Date,
): StoredWidget {
  const at = now.toISOString();
  return {
    id: newId("widget"),
    layoutId,
    widgetType,
    title: title ?? WIDGET_KINDS[widgetType].title,
    position,
    enabled: true,
    status: "READY",
    settings,
    createdAt: at,
    updatedAt: at,
  };
}

/** Below every widget of the layout, at the left edge. */
export function freePosition(layout: StoredLayout, widgetType: WidgetType): WidgetPosition {
  const bottom = Math.max(0, ...layout.widgets.map((w) => w.position.y + w.position.h));
  return { x: 0, y: bottom, ...WIDGET_KINDS[widgetType].position };
}

function loanStatus(dueDate: string, today: string): LoanStatus {
  if (dueDate < today) return "OVERDUE";
  return dueDate <= addDays(today, 7) ? "DUE_SOON" : "OK";
}

interface RenderContext {
  state: State;
  scope: DashboardScope;
  now: Date;
  timeZone: string;
}

function computeRenderData(widget: StoredWidget, { state, scope, now, timeZone }: RenderContext): unknown {
  const s = widget.settings as Record<string, never>;
  const today = localDate(now, timeZone);
  const generatedAt = now.toISOString();
  const forUser = (ids: string[]) => scope.type === "FAMILY" || ids.includes(scope.userId);
  // Without a chosen place the family's first location; a chosen one that is gone gives none, never another place.
  const location = () =>
    (s.locationId ?? null) === null ? (state.weatherLocations[0] ?? null) : (state.weatherLocations.find((l) => l.id === s.locationId) ?? null);
  switch (widget.widgetType) {
    case "weather.today-hourly":
      return forecast(location(), now, timeZone, { hours: s.hours, interval: s.interval, days: 16 });
    case "weather.multi-day":
      return forecast(location(), now, timeZone, { hours: 24, interval: "HOURLY", days: s.days });
    case "weather.daily-advice":
      return dailyAdvice(location(), s.visibleAdvice, s.daySwitchHour, now, timeZone);
    case "weather.rain-radar":
      return rainRadar(location(), now, timeZone);
    case "calendar.agenda":
    case "calendar.view": {
      const ids: string[] = s.calendarIds;
      const calendars = calendarsForScope(state, scope).filter((c) => ids.length === 0 || ids.includes(c.id));
      const days = widget.widgetType === "calendar.agenda" ? (s.days as number) : 31;
      const from = Date.parse(`${today}T00:00:00Z`) - 86_400_000;
      const events = eventsBetween(state, from, from + (days + 2) * 86_400_000).filter((e) => calendars.some((c) => c.id === e.calendarId));
      const limited = widget.widgetType === "calendar.agenda" ? events.slice(0, s.maxEvents) : events;
      return { calendars, events: limited.map((e) => eventView(state, e)), generatedAt };
    }
    case "timetable.view": {
      const people = scope.type === "USER" ? [scope.userId] : state.users.filter((u) => u.role === "CHILD" && u.active).map((u) => u.id);
      const plans = state.timetables.filter((t) => people.includes(t.personId));
      const selected = plans.find((t) => t.id === s.timetableId) ?? plans[0] ?? null;
      return {
        availableTimetables: plans.map((t) => summaryOf(state, t, today)),
        selectedTimetableId: selected?.id ?? null,
        // The plan the settings chose, not whichever of the person's plans comes first.
        effective: selected ? effectiveOf(state, selected, today) : null,
        generatedAt,
      };
    }
    case "timetable.webuntis":
      // "Nur heute": today alone, which has no lessons on a weekend.
      return webuntis(state, s.connectionId, s.view === "DAY" ? 1 : s.daysAhead, today, generatedAt);
    case "library.loans": {
      const ids: string[] = s.accountIds;
      // Nothing to show until a card is chosen (the settings form asks for one).
      if (ids.length === 0) return null;
      const accounts = state.integrations.filter((i) => i.type === "lmscloud" && ids.includes(i.id));
      const all = state.libraryLoans
        .filter((loan) => accounts.some((a) => a.id === loan.accountId))
        .map((loan) => ({ ...loan, status: loanStatus(loan.dueDate, today) }));
      // The list holds the loans due within the chosen days (overdue ones included), the most urgent first.
      const dueBy = addDays(today, s.dueWithinDays);
      const loans = all
        .filter((loan) => loan.dueDate <= dueBy)
        .sort((a, b) => a.dueDate.localeCompare(b.dueDate) || a.title.localeCompare(b.title, "de"));
      return {
        accounts: accounts.map((a) => {
          const own = all.filter((loan) => loan.accountId === a.id).map((loan) => loan.dueDate).sort();
          return { id: a.id, name: a.name, portalUrl: a.type === "lmscloud" ? a.portalUrl : "", lastFetchedAt: a.lastFetchedAt, connectionOk: a.status !== "ERROR", totalLoans: own.length, nextDueDate: own[0] ?? null };
        }),
        loans,
        generatedAt,
      };
    }
    case "canteen.pca": {
      const ids: string[] = s.integrationIds;
      if (ids.length === 0) return null;
      const accounts = state.integrations.filter((i) => i.type === "pca_kantine" && ids.includes(i.id));
      // Bookings are what was paid in the last days, reservations the meals ordered from today on.
      const since = addDays(today, -s.bookingDays);
      return {
        accounts: accounts.map((a) => {
          const bookings = state.canteenBookings
            .filter((b) => b.integrationId === a.id && b.date >= since && b.date <= today)
            .sort((x, y) => y.date.localeCompare(x.date));
          const reservations = state.canteenReservations
            .filter((r) => r.integrationId === a.id && r.date >= today)
            .sort((x, y) => x.date.localeCompare(y.date));
          return {
            id: a.id,
            name: a.name,
            username: a.type === "pca_kantine" ? a.username : a.name,
            displayName: null,
            cardId: null,
            lastFetchedAt: a.lastFetchedAt,
            connectionOk: a.status !== "ERROR",
            bookingCount: bookings.length,
            reservationCount: reservations.length,
            reservations: s.showReservations ? reservations : [],
            bookings: s.showBookings ? bookings : [],
          };
        }),
        generatedAt,
      };
    }
    case "tasks.today": {
      // The count is of the whole day, whether the done tasks are listed or not.
      const tasks = tasksOfDay(state, today, timeZone).filter((t) => forUser(assigneesOf(t)));
      const shown = tasks.filter((t) => s.showCompleted || t.status === "OPEN");
      return {
        tasks: shown.map(taskView),
        progress: { completed: tasks.filter((t) => t.status !== "OPEN").length, total: tasks.length },
        generatedAt,
      };
    }
    case "routines.today": {
      const routines = routinesOfDay(state, today, timeZone).filter((r) => forUser([r.assigneeId]));
      const shown = routines.filter((r) => s.showCompleted || (r.status !== "COMPLETED" && r.status !== "VERIFIED"));
      return {
        routines: shown.map((r) => routineView(r, now, timeZone)),
        progress: { completed: routines.filter((r) => r.status === "COMPLETED" || r.status === "VERIFIED").length, total: routines.length },
        generatedAt,
      };
    }
    case "parent.verifications":
      return {
        tasks: state.tasks.filter((t) => t.status === "COMPLETED" && t.verificationRequired).map(taskView),
        routines: state.routines
          .filter((r) => r.status === "COMPLETED" && r.verificationRequired)
          .map((r) => routineView(r, now, timeZone)),
        generatedAt,
      };
    case "notes.board":
      return {
        boardId: s.boardId,
        items: state.notes.filter((n) => n.boardId === s.boardId && n.status === "OPEN"),
        generatedAt,
      };
    case "football.matches": {
      const leagues: number[] = s.leagueIds;
      const day = footballDay(today, now, timeZone);
      return {
        date: today,
        matches: day.matches.filter((m) => leagues.includes(m.league.id)),
        availableLeagues: DEFAULT_FOOTBALL_LEAGUES.map((league) => ({ ...league })),
        meta: footballMeta(now),
        generatedAt,
      };
    }
    case "stars.summary": {
      const ids: string[] = s.personIds;
      const weekStart = weekStartOn(today, s.weekStartsOn);
      const weekEnd = addDays(weekStart, 6);
      // No one chosen means "Alle aktiven Personen": parents as well as children.
      const people = state.users.filter((u) => u.active && (ids.length === 0 || ids.includes(u.id)));
      return {
        weekStart,
        weekEnd,
        generatedAt,
        people: people.map((person) => {
          const all = state.stars.filter((entry) => entry.userId === person.id);
          const week = all.filter((entry) => {
            const day = localDate(new Date(entry.occurredAt), timeZone);
            return day >= weekStart && day <= weekEnd;
          });
          return {
            id: person.id,
            displayName: person.displayName,
            role: person.role,
            avatar: person.avatar,
            color: person.color,
            totalStars: all.reduce((sum, entry) => sum + entry.stars, 0),
            weekStars: week.reduce((sum, entry) => sum + entry.stars, 0),
            weekEntries: week.map(({ userId, ...entry }) => entry),
          };
        }),
      };
    }
  }
}

// Five lessons with a long break after the second and a short one after the fourth.
const LESSON_TIMES: Array<[number, number]> = [[480, 525], [525, 570], [590, 635], [635, 680], [695, 740]];

type LessonChange = { code: string; label: string | null; kind: "CANCELLED" | "REPLACED" | "IRREGULAR" | "SHIFTED"; info: string | null };

/**
 * The changes of the first school days shown, whichever weekday they fall
 * on: a cancellation on the first day and on the fourth, a substitution,
 * a moved lesson and a room change in between.
 */
const DAY_CHANGES: Array<Record<number, LessonChange>> = [
  { 2: { code: "cancelled", label: "Entfall", kind: "CANCELLED", info: null } },
  { 1: { code: "subst", label: "Vertretung", kind: "REPLACED", info: "Herr Schulz" } },
  { 3: { code: "shifted", label: null, kind: "SHIFTED", info: null } },
  { 0: { code: "cancelled", label: "Entfall", kind: "CANCELLED", info: "Lehrerin krank" } },
  { 4: { code: "room", label: "Raumänderung", kind: "IRREGULAR", info: "Raum B07" } },
];

/** Lessons for the school days ahead, with changes on the first days shown. */
function webuntis(state: State, connectionId: string, daysAhead: number, today: string, generatedAt: string) {
  const connection = state.integrations.find((i) => i.id === connectionId && i.type === "webuntis");
  if (!connection || connection.type !== "webuntis") return null;
  const subjects = ["D", "M", "SU", "E", "KU", "SP"];
  const days = [];
  for (let offset = 0; offset < daysAhead; offset++) {
    const date = addDays(today, offset);
    const weekday = weekdayOf(date);
    if (weekday === "SUNDAY" || weekday === "SATURDAY") continue;
    const base = Date.parse(`${date}T00:00:00Z`) / 86_400_000;
    const changes: Record<number, LessonChange> = DAY_CHANGES[days.length] ?? {};
    days.push({
      date,
      weekday,
      lessons: LESSON_TIMES.map(([start, end], i): Record<string, unknown> => ({
        id: base * 10 + i,
        date,
        startMinutes: start,
        endMinutes: end,
        lessonNumber: i + 1,
        subject: subjects[(i + offset) % subjects.length],
        topic: null,
        room: `A${10 + i}`,
        teacher: "MUE",
        change: changes[i] ?? null,
      })),
    });
  }
  return {
    days,
    schoolLabel: connection.school,
    className: connection.className,
    lastFetchedAt: connection.lastFetchedAt,
    connectionOk: connection.status !== "ERROR",
    generatedAt,
  };
}

const NEEDS_CONNECTION: ReadonlySet<WidgetType> = new Set(["timetable.webuntis", "library.loans", "canteen.pca"]);

/** What a test control sends in place of a widget's data: a record the contract refuses. */
export const INVALID_RENDER_DATA = { invalid: "render data the contract refuses" };

function renderWidget({ invalidRenderData, ...widget }: StoredWidget, context: RenderContext): Widget {
  if (invalidRenderData) return { ...widget, renderData: INVALID_RENDER_DATA } as unknown as Widget;
  const renderData = widget.enabled ? (computeRenderData(widget, context) ?? null) : null;
  // A widget of an outside service has nothing to show until its connection is chosen.
  const status = widget.enabled && NEEDS_CONNECTION.has(widget.widgetType) && renderData === null ? "CONFIG_REQUIRED" : widget.status;
  return { ...widget, status, renderData } as Widget;
}

export function layoutView(layout: StoredLayout, state: State, now: Date, timeZone: string): DashboardLayout {
  const context = { state, scope: layout.scope, now, timeZone };
  return { ...layout, widgets: layout.widgets.map((widget) => renderWidget(widget, context)) };
}
