import type { WeatherAdviceKind, WeatherField } from "../../../contract";

/** The weather values a form offers, in the forms' order. */
export const WEATHER_FIELDS: ReadonlyArray<{ field: WeatherField; label: string }> = [
  { field: "temperature", label: "Temperatur" },
  { field: "apparentTemperature", label: "Gefühlt" },
  { field: "rain", label: "Regen" },
  { field: "snowfall", label: "Schnee" },
  { field: "precipitationProbability", label: "Regenrisiko" },
  { field: "uvIndex", label: "UV" },
  { field: "visibility", label: "Sicht" },
  { field: "wind", label: "Wind" },
  { field: "cloudCover", label: "Wolken" },
];

export const ADVICE_KINDS: ReadonlyArray<{ kind: WeatherAdviceKind; label: string }> = [
  { kind: "rain", label: "Regen" },
  { kind: "umbrella", label: "Regenschirm" },
  { kind: "uv", label: "Sonnencreme" },
  { kind: "airQuality", label: "Luftqualität" },
  { kind: "sunset", label: "Sonnenuntergang" },
  { kind: "moon", label: "Mondphase" },
  { kind: "pollen", label: "Pollen" },
  { kind: "warnings", label: "Warnungen" },
];

export const DEFAULT_TODAY_FIELDS: readonly WeatherField[] = ["temperature", "rain", "snowfall", "uvIndex", "visibility", "wind"];
export const DEFAULT_MULTI_DAY_FIELDS: readonly WeatherField[] = ["temperature", "rain", "snowfall", "precipitationProbability", "uvIndex", "wind"];
export const DEFAULT_VISIBLE_ADVICE: readonly WeatherAdviceKind[] = ["rain", "umbrella", "uv", "airQuality", "sunset"];
