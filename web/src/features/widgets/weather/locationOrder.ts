import type { WeatherLocation } from "../../../contract";

const HOME_LABEL = "Zuhause";
const collator = new Intl.Collator("de-DE");

/** Saved locations as the picker lists them: "Zuhause" first, the rest by label. */
export function orderSavedLocations<T extends Pick<WeatherLocation, "label">>(locations: readonly T[]): T[] {
  return [...locations].sort((a, b) => {
    const homeA = a.label === HOME_LABEL;
    const homeB = b.label === HOME_LABEL;
    if (homeA !== homeB) return homeA ? -1 : 1;
    return collator.compare(a.label, b.label);
  });
}

/** Search results not yet listed: no saved location again, no result twice. */
export function newSearchResults<T extends Pick<WeatherLocation, "id">>(results: readonly T[], saved: readonly T[]): T[] {
  const seen = new Set(saved.map((location) => location.id));
  return results.filter((location) => {
    if (seen.has(location.id)) return false;
    seen.add(location.id);
    return true;
  });
}
