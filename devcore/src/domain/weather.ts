// Weather, radar and football as a stand-in has them: no service is asked;
// the values follow the clock, so every day looks plausible and alike.
import {
  DEFAULT_FOOTBALL_LEAGUES,
  RADAR_ATTRIBUTION,
  RADAR_FORECAST_ATTRIBUTION,
  WEATHER_FORECAST_ATTRIBUTION,
  type FootballMatch,
  type FootballMatchDay,
  type FootballMatchesMeta,
  type RainRadarData,
  type WeatherAdviceKind,
  type WeatherCondition,
  type WeatherDailyAdviceData,
  type WeatherForecastData,
  type WeatherLocation,
} from "../contract.ts";
import { addDays, localDate, localTime, zonedInstant } from "../time.ts";
import { footballStandIn } from "./footballStandIn.ts";
import { standInAddresses } from "./outsideStandIns.ts";

const CONDITIONS: WeatherCondition[] = [
  { code: 0, key: "clear", label: "Klar", severity: "CLEAR" },
  { code: 2, key: "partly-cloudy", label: "Teilweise bewölkt", severity: "NORMAL" },
  { code: 3, key: "overcast", label: "Bedeckt", severity: "NORMAL" },
  { code: 61, key: "rain", label: "Leichter Regen", severity: "WATCH" },
];

const round = (value: number) => Math.round(value * 10) / 10;

/** A day number that drives the made-up values, so the same day always looks the same. */
const dayNumber = (date: string) => Math.floor(Date.parse(`${date}T00:00:00Z`) / 86_400_000);

function hourValues(date: string, hour: number) {
  const day = dayNumber(date);
  const temperature = round(8 + 6 * Math.sin(((hour - 9) / 24) * 2 * Math.PI) + 3 * Math.sin(day / 5));
  const rainy = (day + Math.floor(hour / 6)) % 4 === 3;
  const condition = CONDITIONS[rainy ? 3 : (day + hour) % 3];
  return { temperature, rain: rainy ? round(0.4 + (hour % 3) * 0.3) : 0, condition, isDay: hour >= 7 && hour < 19 };
}

function daySummary(date: string) {
  const hours = Array.from({ length: 24 }, (_, hour) => hourValues(date, hour));
  const temperatures = hours.map((h) => h.temperature);
  const rainSum = round(hours.reduce((sum, h) => sum + h.rain, 0));
  return {
    date,
    temperatureMax: Math.max(...temperatures),
    temperatureMin: Math.min(...temperatures),
    apparentTemperatureMax: round(Math.max(...temperatures) - 1.5),
    apparentTemperatureMin: round(Math.min(...temperatures) - 2.5),
    rainSum,
    snowfallSum: 0,
    precipitationSum: rainSum,
    precipitationProbabilityMax: rainSum > 0 ? 70 : 10,
    uvIndexMax: 3,
    sunrise: `${date}T07:02`,
    sunset: `${date}T18:31`,
    daylightDuration: 41_000,
    sunshineDuration: rainSum > 0 ? 9_000 : 25_000,
    cloudCoverMean: rainSum > 0 ? 85 : 40,
    moonPhase: (dayNumber(date) % 29) / 29,
    windSpeedMax: 18,
    windGustsMax: 35,
    condition: rainSum > 0 ? CONDITIONS[3] : CONDITIONS[1],
  };
}

export interface ForecastRange {
  /** Hours of today's slots, from the current hour on. */
  hours: number;
  interval: "HOURLY" | "MINUTELY_15";
  days: number;
}

const FULL_RANGE: ForecastRange = { hours: 24, interval: "HOURLY", days: 16 };

export function forecast(location: WeatherLocation | null, now: Date, timeZone: string, range: ForecastRange = FULL_RANGE): WeatherForecastData {
  const today = localDate(now, timeZone);
  const hourNow = Number(new Intl.DateTimeFormat("en-GB", { timeZone, hour: "2-digit", hourCycle: "h23" }).format(now));
  const slot = (h: number, minute = 0) => {
    const date = addDays(today, Math.floor(h / 24));
    const hourOfDay = h % 24;
    const values = hourValues(date, hourOfDay);
    return {
      time: `${date}T${String(hourOfDay).padStart(2, "0")}:${String(minute).padStart(2, "0")}`,
      temperature: values.temperature,
      apparentTemperature: round(values.temperature - 2),
      precipitation: values.rain,
      rain: values.rain,
      snowfall: 0,
      precipitationProbability: values.rain > 0 ? 70 : 10,
      uvIndex: values.isDay ? 2 : 0,
      // The visibility sensor misses a reading now and then.
      visibility: hourOfDay % 6 === 5 ? null : 20_000,
      cloudCover: values.condition.key === "clear" ? 5 : 80,
      windSpeed: 11,
      windGusts: 24,
      isDay: values.isDay,
      condition: values.condition,
    };
  };
  const perHour = range.interval === "MINUTELY_15" ? 4 : 1;
  const slots = Array.from({ length: range.hours * perHour }, (_, i) => slot(hourNow + Math.floor(i / perHour), (i % perHour) * 15));
  const { precipitationProbability, uvIndex, visibility, ...current } = slot(hourNow);
  return {
    location,
    fetchedAt: now.toISOString(),
    current: { ...current, time: now.toISOString() },
    todayHourly: slots,
    nextDays: Array.from({ length: range.days }, (_, d) => daySummary(addDays(today, d))),
    attribution: WEATHER_FORECAST_ATTRIBUTION,
  };
}

const ADVICE: Record<WeatherAdviceKind, (rainy: boolean) => Omit<WeatherDailyAdviceData["items"][number], "kind">> = {
  rain: (rainy) => ({ title: rainy ? "Regen erwartet" : "Kein Regen", detail: null, severity: rainy ? "WATCH" : "GOOD", value: rainy ? "70 %" : "10 %", source: "open-meteo" }),
  umbrella: (rainy) => ({ title: rainy ? "Schirm mitnehmen" : "Kein Schirm nötig", detail: null, severity: rainy ? "WATCH" : "GOOD", value: null, source: "open-meteo" }),
  uv: () => ({ title: "UV-Index niedrig", detail: null, severity: "INFO", value: "3", source: "open-meteo" }),
  airQuality: () => ({ title: "Gute Luft", detail: null, severity: "GOOD", value: "32", source: "open-meteo" }),
  sunset: () => ({ title: "Sonnenuntergang", detail: null, severity: "INFO", value: "18:31", source: "open-meteo" }),
  moon: () => ({ title: "Zunehmender Mond", detail: null, severity: "INFO", value: null, source: "open-meteo" }),
  pollen: () => ({ title: "Wenig Pollen", detail: "Hasel schwach", severity: "INFO", value: "1", source: "dwd" }),
  warnings: () => ({ title: "Keine Warnungen", detail: null, severity: "GOOD", value: null, source: "nina" }),
};

export function dailyAdvice(
  location: WeatherLocation | null,
  kinds: WeatherAdviceKind[],
  daySwitchHour: number,
  now: Date,
  timeZone: string,
): WeatherDailyAdviceData {
  const today = localDate(now, timeZone);
  const hour = Number(new Intl.DateTimeFormat("en-GB", { timeZone, hour: "2-digit", hourCycle: "h23" }).format(now));
  // In the evening the advice is for the next day.
  const targetDate = hour >= daySwitchHour ? addDays(today, 1) : today;
  const rainy = daySummary(targetDate).rainSum > 0;
  return {
    location,
    targetDate,
    generatedAt: now.toISOString(),
    items: kinds.map((kind) => ({ kind, ...ADVICE[kind](rainy) })),
    sources: ["open-meteo", "dwd"],
  };
}

const RADAR_STEP_MS = 5 * 60_000;

/** Radar frames of the last hour and a nowcast of the next, every 5 minutes; the current frame is the default. */
export function rainRadar(
  location: WeatherLocation | null,
  now: Date,
  timeZone: string,
  addresses: { wmsUrl: string; tileUrl: string; tileAttribution: string } = standInAddresses(),
): RainRadarData {
  const latest = Math.floor(now.getTime() / RADAR_STEP_MS) * RADAR_STEP_MS;
  const times = Array.from({ length: 25 }, (_, i) => new Date(latest + (i - 12) * RADAR_STEP_MS).toISOString().replace(".000", ""));
  // The forecast, like the weather service's, in the location's local time.
  const localSlot = (instant: Date) => `${localDate(instant, timeZone)}T${localTime(instant, timeZone)}`;
  return {
    location,
    generatedAt: now.toISOString(),
    wmsUrl: addresses.wmsUrl,
    layer: "dwd:Niederschlagsradar",
    times,
    defaultTime: times[12],
    legendUrl: null,
    forecast: Array.from({ length: 8 }, (_, i) => ({
      time: localSlot(new Date(latest + (i + 1) * 15 * 60_000)),
      precipitation: [0.2, 0.6, 1.4, 0.8, 0.3, 0, 0, 0.1][i],
      rain: [0.2, 0.6, 1.4, 0.8, 0.3, 0, 0, 0.1][i],
      precipitationProbability: [30, 55, 80, 70, 40, 15, 10, 20][i],
    })),
    forecastAttribution: RADAR_FORECAST_ATTRIBUTION,
    attribution: RADAR_ATTRIBUTION,
    tileUrl: addresses.tileUrl,
    tileAttribution: addresses.tileAttribution,
  };
}

const VENUES = ["RheinEnergieSTADION", "Weserstadion", " ", "Signal Iduna Park"];

const TEAMS: Record<number, string[]> = {
  78: ["1. FC Köln", "Werder Bremen", "Borussia Dortmund", "FC Bayern München", "VfB Stuttgart", "SC Freiburg"],
  79: ["Hamburger SV", "FC St. Pauli", "Hertha BSC", "Fortuna Düsseldorf"],
  81: ["1. FC Kaiserslautern", "Bayer 04 Leverkusen"],
  2: ["Real Madrid", "FC Bayern München"],
};

export function footballDay(date: string, now: Date, timeZone: string): FootballMatchDay {
  const today = localDate(now, timeZone);
  const day = dayNumber(date);
  const matches: FootballMatch[] = [];
  for (const league of DEFAULT_FOOTBALL_LEAGUES) {
    const teams = TEAMS[league.id];
    // Cup and Champions League play on fewer days.
    if (teams.length === 2 && day % 3 !== 0) continue;
    for (let i = 0; i + 1 < teams.length; i += 2) {
      const kickoff = zonedInstant(date, i === 0 ? "15:30" : "18:30", timeZone);
      const started = now.getTime() >= kickoff.getTime();
      const finished = date < today || now.getTime() >= kickoff.getTime() + 110 * 60_000;
      const home = (day + i) % 4;
      const away = (day + i + 1) % 3;
      // A test may force today's first match live or finished, whatever the clock says;
      // then no other match of the day runs, so polling follows that one match alone.
      const forcing = date === today ? footballStandIn.forcedStatus : null;
      const forced = forcing && matches.length === 0 ? forcing : null;
      const byClock = finished || (forcing && started) ? "FINISHED" : started ? "LIVE" : "SCHEDULED";
      const status = forced ?? byClock;
      matches.push({
        id: league.id * 100_000 + (day % 10_000) * 10 + i,
        date,
        kickoffAtUtc: kickoff.toISOString(),
        venue: VENUES[(i + day) % VENUES.length],
        status,
        elapsed: forced === "LIVE" ? 67 : status === "FINISHED" ? 90 : started ? Math.min(90, Math.floor((now.getTime() - kickoff.getTime()) / 60_000)) : null,
        league: { id: league.id, name: league.name, country: league.country, season: Number(date.slice(0, 4)), round: null, logoUrl: null },
        homeTeam: { id: league.id * 100 + i, name: teams[(i + day) % teams.length], logoUrl: null, winner: status === "FINISHED" ? home > away : null },
        awayTeam: { id: league.id * 100 + i + 1, name: teams[(i + day + 1) % teams.length], logoUrl: null, winner: status === "FINISHED" ? away > home : null },
        score: {
          home: status === "SCHEDULED" ? null : home,
          away: status === "SCHEDULED" ? null : away,
          halftime: status === "FINISHED" ? { home: Math.min(home, 1), away: Math.min(away, 1) } : null,
          extraTime: null,
          penalty: null,
        },
      });
    }
  }
  return { date, matches, meta: footballMeta(now) };
}

export function footballMeta(now: Date): FootballMatchesMeta {
  const remaining = footballStandIn.remaining;
  return {
    cached: true,
    stale: false,
    fetchedAt: now.toISOString(),
    source: "CACHE",
    nextRefreshAt: new Date(now.getTime() + 15 * 60_000).toISOString(),
    warning: remaining <= 20 ? "QUOTA_LOW" : null,
    quota: { limit: footballStandIn.limit, remaining, used: footballStandIn.used },
  };
}
