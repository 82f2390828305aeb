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
import { addDays, localDate, zonedInstant } from "../time.ts";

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

export function forecast(location: WeatherLocation | null, now: Date, timeZone: string): WeatherForecastData {
  const today = localDate(now, timeZone);
  const hourNow = Number(new Intl.DateTimeFormat("en-GB", { timeZone, hour: "2-digit", hourCycle: "h23" }).format(now));
  const hour = (h: number) => {
    const values = hourValues(today, h);
    return {
      time: `${today}T${String(h).padStart(2, "0")}:00`,
      temperature: values.temperature,
      apparentTemperature: round(values.temperature - 2),
      precipitation: values.rain,
      rain: values.rain,
      snowfall: 0,
      precipitationProbability: values.rain > 0 ? 70 : 10,
      uvIndex: values.isDay ? 2 : 0,
      visibility: 20_000,
      cloudCover: values.condition.key === "clear" ? 5 : 80,
      windSpeed: 11,
      windGusts: 24,
      isDay: values.isDay,
      condition: values.condition,
    };
  };
  const { precipitationProbability, uvIndex, visibility, ...current } = hour(hourNow);
  return {
    location,
    fetchedAt: now.toISOString(),
    current: { ...current, time: now.toISOString() },
    todayHourly: Array.from({ length: 24 }, (_, h) => hour(h)),
    nextDays: Array.from({ length: 16 }, (_, d) => daySummary(addDays(today, d))),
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

export function rainRadar(location: WeatherLocation | null, now: Date): RainRadarData {
  const step = 5 * 60_000;
  const latest = Math.floor(now.getTime() / step) * step;
  const times = Array.from({ length: 12 }, (_, i) => new Date(latest - (11 - i) * step).toISOString().replace(".000", ""));
  return {
    location,
    generatedAt: now.toISOString(),
    wmsUrl: "https://maps.dwd.de/geoserver/ows",
    layer: "dwd:Niederschlagsradar",
    times,
    defaultTime: times.at(-1) ?? null,
    legendUrl: null,
    forecast: Array.from({ length: 6 }, (_, i) => ({
      time: new Date(latest + (i + 1) * 15 * 60_000).toISOString(),
      precipitation: i % 3 === 0 ? 0.2 : 0,
      rain: i % 3 === 0 ? 0.2 : 0,
      precipitationProbability: i % 3 === 0 ? 40 : 10,
    })),
    forecastAttribution: RADAR_FORECAST_ATTRIBUTION,
    attribution: RADAR_ATTRIBUTION,
  };
}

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
      const status = finished ? "FINISHED" : started ? "LIVE" : "SCHEDULED";
      matches.push({
        id: league.id * 100_000 + (day % 10_000) * 10 + i,
        date,
        kickoffAtUtc: kickoff.toISOString(),
        venue: null,
        status,
        elapsed: finished ? 90 : started ? Math.min(90, Math.floor((now.getTime() - kickoff.getTime()) / 60_000)) : null,
        league: { id: league.id, name: league.name, country: league.country, season: Number(date.slice(0, 4)), round: null, logoUrl: null },
        homeTeam: { id: league.id * 100 + i, name: teams[(i + day) % teams.length], logoUrl: null, winner: finished ? home > away : null },
        awayTeam: { id: league.id * 100 + i + 1, name: teams[(i + day + 1) % teams.length], logoUrl: null, winner: finished ? away > home : null },
        score: {
          home: status === "SCHEDULED" ? null : home,
          away: status === "SCHEDULED" ? null : away,
          halftime: finished ? { home: Math.min(home, 1), away: Math.min(away, 1) } : null,
          extraTime: null,
          penalty: null,
        },
      });
    }
  }
  return { date, matches, meta: footballMeta(now) };
}

export function footballMeta(now: Date): FootballMatchesMeta {
  return {
    cached: true,
    stale: false,
    fetchedAt: now.toISOString(),
    source: "CACHE",
    nextRefreshAt: new Date(now.getTime() + 15 * 60_000).toISOString(),
    warning: null,
    quota: { limit: 100, remaining: 100, used: 0 },
  };
}
