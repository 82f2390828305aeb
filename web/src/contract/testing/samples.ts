// Valid replies of the core, one builder per record; each call returns a fresh
// object, so a test may change it freely. Shared by the contract's tests and
// usable as seed data by the stand-in core.
import { DEFAULT_FOOTBALL_LEAGUES } from "../widget-settings.js";
import { RADAR_ATTRIBUTION, RADAR_FORECAST_ATTRIBUTION, WEATHER_FORECAST_ATTRIBUTION } from "../widget-data.js";

const FAMILY = "fam-1";
const NOW = "2024-03-04T07:30:00.000Z";

export function sampleUser() {
  return {
    id: "user-anna",
    familyId: FAMILY,
    displayName: "Anna",
    role: "PARENT",
    avatar: "rocket",
    color: "#2563eb",
    theme: "LIGHT",
    backgroundColor: "#f8fafc",
    active: true,
    permissions: ["admin.task", "task.verify", "calendar.create"],
    pinConfigured: true,
  };
}

export function sampleHealthReport() {
  return {
    status: "READY",
    service: "tovena-server",
    database: { status: "OK", journalMode: "wal", foreignKeys: true, busyTimeout: 5000, migrationsOk: true },
    sync: { status: "OK", pendingSyncCount: 0, failedSyncCount: 0, connectivity: "ONLINE" },
    timestamp: NOW,
  };
}

export function sampleProfile() {
  return {
    id: "user-ben",
    displayName: "Ben",
    role: "CHILD",
    avatar: "A1b2C3d4E5f6G7h",
    color: null,
    active: true,
    starTotal: 12,
  };
}

function calendarWithoutAccess() {
  return {
    id: "cal-family",
    familyId: FAMILY,
    name: "Familie",
    color: "#2563eb",
    provider: "LOCAL",
    externalId: null,
    calendarAccountId: null,
    readOnly: false,
    selected: true,
    active: true,
    isFamilyCalendar: true,
    syncStatus: "SYNCED",
    lastSyncAt: null,
    lastSyncError: null,
    accountStatus: null,
    createdAt: NOW,
    updatedAt: NOW,
  };
}

export function sampleCalendar() {
  return {
    ...calendarWithoutAccess(),
    access: [
      {
        id: "acc-1",
        calendarId: "cal-family",
        userId: "user-anna",
        canView: true,
        canCreate: true,
        canEdit: true,
        canDelete: false,
      },
    ],
  };
}

export function sampleEvent() {
  const calendar = calendarWithoutAccess();
  return {
    id: "evt-1",
    familyId: FAMILY,
    calendarId: calendar.id,
    provider: "LOCAL",
    externalId: null,
    title: "Schwimmen",
    description: null,
    startAt: "2024-03-04T15:00:00.000Z",
    endAt: "2024-03-04T16:00:00.000Z",
    allDay: false,
    location: "Hallenbad",
    source: "LOCAL",
    syncStatus: "SYNCED",
    externalUpdatedAt: null,
    recurringEventId: null,
    originalStartAt: null,
    recurrenceRule: null,
    recurrenceInstanceType: "SINGLE",
    deletedAt: null,
    conflict: null,
    createdAt: NOW,
    updatedAt: NOW,
    version: 1,
    calendar,
    participants: [{ id: "par-1", calendarEventId: "evt-1", userId: "user-ben", role: "OWNER" }],
  };
}

export function sampleTask() {
  return {
    id: "task-1",
    templateId: null,
    familyId: FAMILY,
    titleSnapshot: "Zimmer aufräumen",
    descriptionSnapshot: null,
    assigneeId: "user-ben",
    assigneeIds: ["user-ben"],
    dueAt: "2024-03-04T18:00:00+01:00",
    startsAt: null,
    status: "OPEN",
    verificationRequired: true,
    stars: 2,
    completedBy: null,
    completedAt: null,
    verifiedBy: null,
    verifiedAt: null,
    createdAt: NOW,
    updatedAt: NOW,
  };
}

export function sampleRoutine() {
  return {
    id: "rt-1",
    routineTemplateId: "rtt-1",
    familyId: FAMILY,
    assigneeId: "user-ben",
    titleSnapshot: "Morgenroutine",
    scheduledFor: "2024-03-04T00:00:00Z",
    status: "IN_PROGRESS",
    verificationRequired: false,
    visibleFromTime: "06:00",
    visibleUntilTime: "09:30",
    startedAt: NOW,
    completedAt: null,
    completedBy: null,
    verifiedAt: null,
    verifiedBy: null,
    visibilityState: "active",
    createdAt: NOW,
    updatedAt: NOW,
    steps: [
      {
        id: "rts-1",
        routineInstanceId: "rt-1",
        stepTemplateId: null,
        titleSnapshot: "Zähne putzen",
        position: 0,
        required: true,
        completed: true,
        completedAt: NOW,
      },
    ],
  };
}

export function sampleTimetable() {
  return {
    id: "tt-1",
    familyId: FAMILY,
    personId: "user-ben",
    name: "Klasse 3b",
    active: true,
    createdAt: NOW,
    updatedAt: NOW,
  };
}

export function sampleTimetableVersion() {
  return {
    id: "ttv-1",
    timetableId: "tt-1",
    validFrom: "2023-09-01",
    validTo: null,
    copiedFromVersionId: null,
    createdBy: "user-anna",
    createdAt: NOW,
    updatedAt: NOW,
  };
}

export function sampleTimetableEntry() {
  return {
    id: "tte-1",
    timetableVersionId: "ttv-1",
    entryType: "LESSON",
    weekday: "MONDAY",
    periodNumber: 1,
    startTime: "08:00",
    endTime: "08:45",
    subject: "Mathe",
    room: "A12",
    teacher: null,
    note: null,
    position: 0,
  };
}

export function sampleIntegration() {
  return {
    id: "int-1",
    type: "lmscloud",
    name: "Stadtbibliothek",
    hasPassword: true,
    status: "OK",
    lastFetchedAt: null,
    lastError: null,
    widgetUsageCount: 1,
    createdAt: NOW,
    updatedAt: NOW,
    portalUrl: "https://bibliothek.example",
    login: "12345",
  };
}

export function sampleWidgetPosition() {
  return { x: 0, y: 0, w: 4, h: 3, minW: 2, minH: 2 };
}

export function sampleWeatherLocation() {
  return {
    id: "loc-1",
    familyId: FAMILY,
    label: "Köln",
    latitude: 50.94,
    longitude: 6.96,
    timezone: "Europe/Berlin",
    countryCode: "DE",
    admin1: null,
    createdAt: NOW,
    updatedAt: NOW,
  };
}

const condition = { code: 3, key: "overcast", label: "Bedeckt", severity: "NORMAL" };

function weatherForecastData() {
  return {
    location: sampleWeatherLocation(),
    fetchedAt: NOW,
    current: {
      time: NOW,
      temperature: 7.5,
      apparentTemperature: 5,
      precipitation: 0,
      rain: 0,
      snowfall: 0,
      cloudCover: 90,
      windSpeed: 12,
      windGusts: null,
      isDay: true,
      condition,
    },
    todayHourly: [
      {
        time: "2024-03-04T09:00",
        temperature: 8,
        apparentTemperature: 6,
        precipitation: 0.2,
        rain: 0.2,
        snowfall: 0,
        precipitationProbability: 40,
        uvIndex: 1,
        visibility: 20000,
        cloudCover: 95,
        windSpeed: 10,
        windGusts: 22,
        isDay: true,
        condition,
      },
    ],
    nextDays: [
      {
        date: "2024-03-05",
        temperatureMax: 11,
        temperatureMin: 3,
        apparentTemperatureMax: 9,
        apparentTemperatureMin: 0,
        rainSum: 1.2,
        snowfallSum: 0,
        precipitationSum: 1.2,
        precipitationProbabilityMax: 70,
        uvIndexMax: 2,
        sunrise: "2024-03-05T06:58",
        sunset: "2024-03-05T18:22",
        daylightDuration: 40000,
        sunshineDuration: 10000,
        cloudCoverMean: 80,
        moonPhase: null,
        windSpeedMax: 20,
        windGustsMax: 40,
        condition,
      },
    ],
    attribution: WEATHER_FORECAST_ATTRIBUTION,
  };
}

function footballMatchesMeta() {
  return {
    cached: true,
    stale: false,
    fetchedAt: NOW,
    source: "CACHE",
    nextRefreshAt: null,
    warning: null,
    quota: { limit: 100, remaining: 80, used: 20 },
  };
}

export function sampleFootballMatch() {
  return {
    id: 1001,
    date: "2024-03-04",
    kickoffAtUtc: "2024-03-04T19:30:00Z",
    venue: null,
    status: "FINISHED",
    elapsed: 90,
    league: { id: 78, name: "Bundesliga", country: "Germany", season: 2023, round: "Spieltag 24", logoUrl: null },
    homeTeam: { id: 1, name: "Köln", logoUrl: null, winner: true },
    awayTeam: { id: 2, name: "Bremen", logoUrl: null, winner: false },
    score: { home: 2, away: 1, halftime: { home: 1, away: 0 }, extraTime: null, penalty: null },
  };
}

// Render data of every widget type, keyed by the type.
export function sampleRenderData() {
  const progress = { completed: 1, total: 2 };
  return {
    "weather.today-hourly": weatherForecastData(),
    "weather.multi-day": weatherForecastData(),
    "weather.daily-advice": {
      location: null,
      targetDate: "2024-03-04",
      generatedAt: NOW,
      items: [
        { kind: "umbrella", title: "Schirm mitnehmen", detail: null, severity: "WATCH", value: "70 %", source: "open-meteo" },
      ],
      sources: ["open-meteo"],
    },
    "weather.rain-radar": {
      location: sampleWeatherLocation(),
      generatedAt: NOW,
      wmsUrl: "https://maps.example/wms",
      layer: "radar",
      times: ["2024-03-04T07:25:00Z"],
      defaultTime: null,
      legendUrl: null,
      forecast: [{ time: "2024-03-04T08:00", precipitation: 0.1, rain: null, precipitationProbability: 20 }],
      forecastAttribution: RADAR_FORECAST_ATTRIBUTION,
      attribution: RADAR_ATTRIBUTION,
    },
    "calendar.agenda": { calendars: [sampleCalendar()], events: [sampleEvent()], generatedAt: NOW },
    "calendar.view": { calendars: [], events: [], generatedAt: NOW },
    "timetable.view": {
      availableTimetables: [
        {
          timetable: sampleTimetable(),
          personName: "Ben",
          status: "ACTIVE",
          currentVersion: sampleTimetableVersion(),
          nextVersion: null,
        },
      ],
      selectedTimetableId: "tt-1",
      effective: {
        date: "2024-03-04",
        timetable: sampleTimetable(),
        version: sampleTimetableVersion(),
        entries: [sampleTimetableEntry()],
        active: true,
        inactiveReason: null,
      },
      generatedAt: NOW,
    },
    "timetable.webuntis": {
      days: [
        {
          date: "2024-03-04",
          weekday: "MONDAY",
          lessons: [
            {
              id: 77,
              date: "2024-03-04",
              startMinutes: 480,
              endMinutes: 525,
              lessonNumber: 1,
              subject: "D",
              topic: null,
              room: "A12",
              teacher: "MUE",
              change: { code: "cancelled", label: "Entfall", kind: "CANCELLED", info: null },
            },
          ],
        },
      ],
      schoolLabel: "Grundschule",
      className: "3b",
      lastFetchedAt: NOW,
      connectionOk: true,
      generatedAt: NOW,
    },
    "library.loans": {
      accounts: [
        {
          id: "int-1",
          name: "Stadtbibliothek",
          portalUrl: "https://bibliothek.example",
          lastFetchedAt: NOW,
          connectionOk: true,
          totalLoans: 1,
          nextDueDate: "2024-03-10",
        },
      ],
      loans: [
        { id: "loan-1", accountId: "int-1", title: "Die kleine Hexe", mediaType: null, dueDate: "2024-03-10", status: "DUE_SOON" },
      ],
      generatedAt: NOW,
    },
    "canteen.pca": {
      accounts: [
        {
          id: "int-2",
          name: "Mensa",
          username: "ben",
          displayName: null,
          cardId: null,
          lastFetchedAt: NOW,
          connectionOk: true,
          bookingCount: 1,
          bookings: [
            {
              id: "b-1",
              integrationId: "int-2",
              accountName: "Mensa",
              date: "2024-03-04",
              bookedAt: null,
              title: "Nudeln",
              amount: 3.5,
            },
          ],
        },
      ],
      generatedAt: NOW,
    },
    "tasks.today": { tasks: [sampleTask()], progress, generatedAt: NOW },
    "routines.today": { routines: [sampleRoutine()], progress, generatedAt: NOW },
    "parent.verifications": { tasks: [sampleTask()], routines: [sampleRoutine()], generatedAt: NOW },
    "notes.board": {
      boardId: "default",
      items: [
        {
          id: "note-1",
          familyId: FAMILY,
          boardId: "default",
          text: "Milch kaufen",
          color: "MINT",
          status: "OPEN",
          createdByUserId: null,
          createdAt: NOW,
          updatedAt: NOW,
          archivedAt: null,
        },
      ],
      generatedAt: NOW,
    },
    "football.matches": {
      date: "2024-03-04",
      matches: [sampleFootballMatch()],
      availableLeagues: DEFAULT_FOOTBALL_LEAGUES.map((league) => ({ ...league })),
      meta: footballMatchesMeta(),
      generatedAt: NOW,
    },
    "stars.summary": {
      weekStart: "2024-03-04",
      weekEnd: "2024-03-10",
      generatedAt: NOW,
      people: [
        {
          id: "user-ben",
          displayName: "Ben",
          role: "CHILD",
          avatar: null,
          color: "#F59E0B",
          totalStars: 12,
          weekStars: 2,
          weekEntries: [
            { id: "star-1", sourceType: "TASK", sourceId: "task-1", sourceTitle: "Zimmer aufräumen", stars: 2, occurredAt: NOW },
          ],
        },
      ],
    },
  } as const;
}

export type SampleWidgetType = keyof ReturnType<typeof sampleRenderData>;

export function sampleWidget(widgetType: SampleWidgetType, settings: object = {}, withData = true) {
  return {
    id: `w-${widgetType}`,
    layoutId: "layout-family",
    widgetType,
    title: widgetType,
    position: sampleWidgetPosition(),
    enabled: true,
    status: "READY",
    settings,
    renderData: withData ? sampleRenderData()[widgetType] : null,
    createdAt: NOW,
    updatedAt: NOW,
  };
}

export function sampleLayout(widgets: object[] = []) {
  return {
    id: "layout-family",
    familyId: FAMILY,
    scope: { type: "FAMILY" },
    status: "PUBLISHED",
    version: 3,
    widgets,
    createdAt: NOW,
    updatedAt: NOW,
    publishedAt: NOW,
  };
}

export function sampleFamilyDashboard() {
  return {
    date: "2024-03-04",
    eventsToday: [sampleEvent()],
    upcomingFamilyEvents: [],
    familyTasks: [sampleTask()],
    profiles: [sampleProfile()],
    starTotals: [{ userId: "user-ben", total: 12, today: 2, week: 2 }],
    widgets: [sampleWidget("tasks.today"), sampleWidget("notes.board")],
    summary: { activeProfiles: 2, openFamilyTasks: 1, profileTimeoutSeconds: 120 },
  };
}

export function samplePersonalDashboard() {
  return {
    user: sampleUser(),
    date: "2024-03-04",
    greeting: "Guten Morgen",
    eventsToday: [sampleEvent()],
    tasksToday: [sampleTask()],
    routinesToday: [sampleRoutine()],
    tomorrow: { events: [], tasks: [], routines: [] },
    summary: { tasks: { completed: 0, total: 1 }, routines: { completed: 0, total: 1 } },
  };
}
