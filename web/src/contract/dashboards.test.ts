import { describe, expect, it } from "vitest";
import {
  DashboardLayout,
  DashboardScope,
  FamilyDashboard,
  PersonalDashboard,
  Widget,
  WidgetCatalogEntry,
} from "./dashboards.js";
import { WidgetType } from "./enums.js";
import { type ContractRow, runContractTable } from "./testing/table.js";
import {
  sampleFamilyDashboard,
  sampleLayout,
  samplePersonalDashboard,
  sampleProfile,
  sampleRenderData,
  sampleWidget,
  sampleWidgetPosition,
} from "./testing/samples.js";
import { CanteenAccount, RainRadarData, RADAR_ATTRIBUTION, WeatherForecastData } from "./widget-data.js";
import {
  CalendarViewSettings,
  CanteenSettings,
  FootballWidgetSettings,
  NotesBoardSettings,
  WeatherDailyAdviceSettings,
  WidgetSettingsPatch,
} from "./widget-settings.js";

const thresholdDefaults = {
  umbrellaPrecipitationProbability: 50,
  umbrellaRainMm: 1,
  sunscreenUvIndex: 3,
  sunscreenSunshineHoursMin: 2,
  sunscreenCloudCoverMax: 80,
  goodEuropeanAqiMax: 50,
  relevantPollenMin: 1,
};

const hourlyDefaults = {
  locationId: null,
  hours: 12,
  interval: "HOURLY",
  compact: false,
  fields: ["temperature", "rain", "snowfall", "uvIndex", "visibility", "wind"],
};

function catalogEntry(widgetType: string, defaultSettings: object) {
  return {
    widgetType,
    title: "Wetter",
    description: "Stündlich",
    defaultPosition: sampleWidgetPosition(),
    supportedScopes: ["FAMILY", "USER"],
    defaultSettings,
  };
}

describe("every widget type", () => {
  it.each(WidgetType.options)("%s passes with empty settings and its render data", (widgetType) => {
    const result = Widget.safeParse(sampleWidget(widgetType));
    expect(result.error?.issues ?? []).toEqual([]);
  });

  it("has sample render data for every type", () => {
    expect(Object.keys(sampleRenderData()).sort()).toEqual([...WidgetType.options].sort());
  });
});

describe("layouts and widgets", () => {
  runContractTable([
    [
      "layout whose hourly widget has empty settings gets every default",
      DashboardLayout,
      sampleLayout([sampleWidget("weather.today-hourly", {}, false)]),
      true,
      sampleLayout([{ ...sampleWidget("weather.today-hourly", {}, false), settings: hourlyDefaults }]),
    ],
    [
      "layout whose hourly widget asks for 30 hours",
      DashboardLayout,
      sampleLayout([sampleWidget("tasks.today"), sampleWidget("weather.today-hourly", { hours: 30 })]),
      false,
      "widgets.1.settings.hours",
    ],
    [
      "widget of an unknown type",
      Widget,
      { ...sampleWidget("tasks.today"), widgetType: "tasks.tomorrow" },
      false,
      "widgetType",
    ],
    [
      "widget whose render data belongs to another type",
      Widget,
      { ...sampleWidget("tasks.today"), renderData: sampleRenderData()["routines.today"] },
      false,
      "renderData.tasks",
    ],
    ["user scope without a user", DashboardScope, { type: "USER" }, false, "userId"],
    [
      "catalogue entry with the listed settings",
      WidgetCatalogEntry,
      catalogEntry("weather.today-hourly", { hours: 6 }),
      true,
    ],
    [
      "catalogue entry whose default settings carry an unlisted key",
      WidgetCatalogEntry,
      catalogEntry("weather.today-hourly", { hours: 6, days: 3 }),
      false,
      "Unrecognized key",
    ],
    [
      "catalogue entry without a scope",
      WidgetCatalogEntry,
      { ...catalogEntry("tasks.today", {}), supportedScopes: [] },
      false,
      "supportedScopes",
    ],
  ] satisfies ContractRow[]);
});

describe("widget settings", () => {
  runContractTable([
    ["canteen without reservations and bookings", CanteenSettings, { showReservations: false, showBookings: false }, false, [
      "showReservations: PCA_CANTEEN_RESERVATIONS_OR_BOOKINGS_REQUIRED",
    ]],
    ["canteen with bookings only", CanteenSettings, { showReservations: false }, true],
    ["canteen with reservations only", CanteenSettings, { showBookings: false }, true],
    [
      "catalogue canteen defaults keep the rule",
      WidgetCatalogEntry,
      catalogEntry("canteen.pca", { showReservations: false, showBookings: false }),
      false,
      "PCA_CANTEEN_RESERVATIONS_OR_BOOKINGS_REQUIRED",
    ],
    [
      "football without leagues gets the four default leagues",
      FootballWidgetSettings,
      {},
      true,
      {
        leagueIds: [78, 79, 81, 2],
        showQuota: true,
        showLogos: true,
        adjustHeight: false,
        showDateToggle: true,
        showLeagueFilter: true,
        visibleDates: ["YESTERDAY", "TODAY", "TOMORROW"],
      },
    ],
    [
      "daily advice fills its thresholds",
      WeatherDailyAdviceSettings,
      { thresholds: { umbrellaRainMm: 2 } },
      true,
      {
        locationId: null,
        daySwitchHour: 20,
        visibleAdvice: ["rain", "umbrella", "uv", "airQuality", "sunset"],
        pollenPartRegionId: null,
        ninaArs: null,
        thresholds: { ...thresholdDefaults, umbrellaRainMm: 2 },
      },
    ],
    ["warning region code of 11 digits", WeatherDailyAdviceSettings, { ninaArs: "05315000000" }, false, "ninaArs"],
    ["calendar widget in year view", CalendarViewSettings, { defaultViewMode: "YEAR" }, false, "defaultViewMode"],
    ["blank note placeholder", NotesBoardSettings, { placeholder: "   " }, false, "placeholder"],
    ["settings change of one day", WidgetSettingsPatch, { days: 1 }, true, { days: 1 }],
    ["settings change of 17 days", WidgetSettingsPatch, { days: 17 }, false, "days"],
    ["settings change of 30 hours", WidgetSettingsPatch, { hours: 30 }, false, "hours"],
    ["empty settings change stays empty", WidgetSettingsPatch, {}, true, {}],
    [
      "settings change with thresholds fills only theirs",
      WidgetSettingsPatch,
      { thresholds: {} },
      true,
      { thresholds: thresholdDefaults },
    ],
    [
      "settings change turning off reservations and bookings",
      WidgetSettingsPatch,
      { showReservations: false, showBookings: false },
      true,
    ],
  ] satisfies ContractRow[]);
});

describe("widget data", () => {
  const radar = {
    location: null,
    generatedAt: "2024-03-04T07:30:00Z",
    wmsUrl: "https://maps.example/wms",
    layer: "radar",
    times: [],
    defaultTime: null,
    legendUrl: null,
    attribution: RADAR_ATTRIBUTION,
  };
  const canteenAccount = {
    id: "int-2",
    name: "Mensa",
    username: "ben",
    displayName: null,
    cardId: null,
    lastFetchedAt: null,
    connectionOk: false,
    bookingCount: 0,
  };
  runContractTable([
    ["radar without forecast", RainRadarData, radar, true, { ...radar, forecast: [], forecastAttribution: null, tileUrl: null, tileAttribution: null }],
    [
      "radar with the core's tile address",
      RainRadarData,
      { ...radar, tileUrl: "http://127.0.0.1:4317/tiles/{z}/{x}/{y}.png", tileAttribution: "Testkarte" },
      true,
      { ...radar, forecast: [], forecastAttribution: null, tileUrl: "http://127.0.0.1:4317/tiles/{z}/{x}/{y}.png", tileAttribution: "Testkarte" },
    ],
    ["radar with a relative WMS address", RainRadarData, { ...radar, wmsUrl: "/wms" }, false, "wmsUrl"],
    ["radar with another attribution", RainRadarData, { ...radar, attribution: "Radar data" }, false, "attribution"],
    [
      "forecast with another attribution",
      WeatherForecastData,
      { ...sampleRenderData()["weather.today-hourly"], attribution: "Weather data by someone" },
      false,
      "attribution",
    ],
    [
      "canteen account with its defaults",
      CanteenAccount,
      canteenAccount,
      true,
      { ...canteenAccount, reservationCount: 0, reservations: [], bookings: [] },
    ],
  ] satisfies ContractRow[]);
});

describe("dashboards", () => {
  runContractTable([
    ["family dashboard", FamilyDashboard, sampleFamilyDashboard(), true],
    [
      "family dashboard whose profile carries a family id",
      FamilyDashboard,
      { ...sampleFamilyDashboard(), profiles: [{ ...sampleProfile(), familyId: "f1" }] },
      false,
      "profiles.0",
    ],
    ["personal dashboard without widgets", PersonalDashboard, samplePersonalDashboard(), true],
    ["personal dashboard greeting Hallo", PersonalDashboard, { ...samplePersonalDashboard(), greeting: "Hallo" }, false, "greeting"],
  ] satisfies ContractRow[]);
});
