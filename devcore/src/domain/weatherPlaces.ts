// The places a weather location search finds, and what becomes of one a
// widget's settings choose: it is kept as one of the family's weather
// locations, so that the widget's data is made for that place and the
// location picker offers it again.
import type { WeatherLocation } from "../contract.ts";
import type { State } from "../store/state.ts";

// What a search for a place can find: a few German cities.
const PLACES = [
  { label: "Köln", latitude: 50.94, longitude: 6.96, admin1: "Nordrhein-Westfalen" },
  { label: "Berlin", latitude: 52.52, longitude: 13.41, admin1: "Berlin" },
  { label: "Hamburg", latitude: 53.55, longitude: 9.99, admin1: "Hamburg" },
  { label: "München", latitude: 48.14, longitude: 11.58, admin1: "Bayern" },
  { label: "Frankfurt am Main", latitude: 50.11, longitude: 8.68, admin1: "Hessen" },
  { label: "Leipzig", latitude: 51.34, longitude: 12.37, admin1: "Sachsen" },
];

const placeId = (label: string) => `place-${label.toLowerCase().replace(/[^a-z]+/g, "-")}`;

function asLocation(place: (typeof PLACES)[number], familyId: string, now: Date): WeatherLocation {
  const at = now.toISOString();
  return { id: placeId(place.label), familyId, timezone: "Europe/Berlin", countryCode: "DE", createdAt: at, updatedAt: at, ...place };
}

export function searchPlaces(query: string, familyId: string, now: Date): WeatherLocation[] {
  const wanted = query.trim().toLocaleLowerCase("de");
  if (wanted === "") return [];
  return PLACES.filter((place) => place.label.toLocaleLowerCase("de").includes(wanted)).map((place) => asLocation(place, familyId, now));
}

/**
 * The saved location a widget's `locationId` names, keeping a chosen search
 * result as a saved location first; null for an id that is neither.
 */
export function adoptLocation(state: State, locationId: string, now: Date): WeatherLocation | null {
  const saved = state.weatherLocations.find((location) => location.id === locationId);
  if (saved) return saved;
  const place = PLACES.find((candidate) => placeId(candidate.label) === locationId);
  if (!place || !state.family) return null;
  const location = asLocation(place, state.family.id, now);
  state.weatherLocations.push(location);
  return location;
}
