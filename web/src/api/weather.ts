// Weather locations and the regions the advice widget offers.
import { PollenRegion, WarningRegion, WeatherLocation } from "../contract/index.js";
import { type CoreHttp, dataOf, listOf, path } from "./http.js";

const readLocations = listOf(WeatherLocation);
const readLocation = dataOf(WeatherLocation);
const readPollenRegions = listOf(PollenRegion);
const readWarningRegions = listOf(WarningRegion);

export function weatherApi(http: CoreHttp) {
  return {
    async searchWeatherLocations(q: string) {
      return readLocations(await http.send("GET", "/weather/locations/search", { query: [["q", q]] }));
    },
    async listWeatherLocations() {
      return readLocations(await http.send("GET", "/weather/locations"));
    },
    async refreshWeatherLocation(locationId: string) {
      return readLocation(await http.send("POST", path`/weather/locations/${locationId}/refresh`));
    },
    async listWeatherPollenRegions() {
      return readPollenRegions(await http.send("GET", "/weather/pollen-regions"));
    },
    async searchWeatherWarningRegions(q: string) {
      return readWarningRegions(await http.send("GET", "/weather/warning-regions/search", { query: [["q", q]] }));
    },
  };
}
