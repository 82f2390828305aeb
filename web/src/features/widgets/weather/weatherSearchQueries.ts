// The settings forms' searches: places, pollen regions and warning regions.
import { useQuery } from "@tanstack/react-query";
import { queryKeys } from "../../../api/queryKeys";
import { currentCoreClient } from "../../../runtime/runtimeValues";

export const MIN_SEARCH_LENGTH = 2;
const SEARCH_FRESH_MS = 60_000;
const POLLEN_REGIONS_FRESH_MS = 6 * 60 * 60_000;

export function useWeatherLocationSearch(text: string) {
  return useQuery({
    queryKey: queryKeys.weatherLocationSearch(text),
    queryFn: () => currentCoreClient().searchWeatherLocations(text),
    enabled: text.length >= MIN_SEARCH_LENGTH,
    staleTime: SEARCH_FRESH_MS,
  });
}

export function usePollenRegions() {
  return useQuery({
    queryKey: queryKeys.weatherPollenRegions(),
    queryFn: () => currentCoreClient().listWeatherPollenRegions(),
    staleTime: POLLEN_REGIONS_FRESH_MS,
  });
}

export function useWarningRegionSearch(text: string) {
  return useQuery({
    queryKey: queryKeys.weatherWarningRegionSearch(text),
    queryFn: () => currentCoreClient().searchWeatherWarningRegions(text),
    enabled: text.length >= MIN_SEARCH_LENGTH,
    staleTime: SEARCH_FRESH_MS,
  });
}
