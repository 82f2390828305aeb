// Weather locations, the regions of the advice widget, and football.
import * as z from "zod";

import type { App } from "../app.ts";
import { FootballRefreshInput, type PollenRegion, type WarningRegion } from "../contract.ts";
import { footballStandIn } from "../domain/footballStandIn.ts";
import { clubLogo } from "../domain/outsideStandIns.ts";
import { footballDay } from "../domain/weather.ts";
import { searchPlaces } from "../domain/weatherPlaces.ts";
import { CalendarDate } from "../http/checks.ts";
import { ApiError, notFound } from "../http/errors.ts";
import { data, list, RawReply } from "../http/reply.ts";
import type { Router } from "../http/router.ts";
import { localDate } from "../time.ts";

const POLLEN_REGIONS: PollenRegion[] = [
  { regionId: 40, regionName: "Nordrhein-Westfalen", partRegionId: 41, partRegionName: "Rhein.-Westfäl. Tiefland" },
  { regionId: 40, regionName: "Nordrhein-Westfalen", partRegionId: 42, partRegionName: "Ostwestfalen" },
  { regionId: 50, regionName: "Brandenburg und Berlin", partRegionId: -1, partRegionName: "" },
  { regionId: 120, regionName: "Bayern", partRegionId: 121, partRegionName: "Allgäu/Oberbayern/Bay. Wald" },
];

const WARNING_REGIONS: WarningRegion[] = [
  { ars: "053150000000", name: "Stadt Köln", state: "Nordrhein-Westfalen" },
  { ars: "110000000000", name: "Berlin", state: "Berlin" },
  { ars: "020000000000", name: "Hamburg", state: "Hamburg" },
  { ars: "091620000000", name: "München", state: "Bayern" },
];

const SearchQuery = z.object({ q: z.string().optional() });
const DayQuery = z.object({ date: CalendarDate.optional() });
const matches = (text: string, query: string) => text.toLocaleLowerCase("de").includes(query.trim().toLocaleLowerCase("de"));

export function registerWeatherRoutes(router: Router, app: App): void {
  const zone = () => app.state.family?.timezone ?? "Europe/Berlin";

  router.get("/weather/locations/search", (ctx) => {
    const query = ctx.queryInput(SearchQuery).q ?? "";
    return list(searchPlaces(query, app.state.family?.id ?? "", app.now()));
  });

  router.get("/weather/locations", () => list(app.state.weatherLocations));

  router.post("/weather/locations/:locationId/refresh", (ctx) => {
    const location = app.state.weatherLocations.find((candidate) => candidate.id === ctx.param("locationId"));
    if (!location) throw notFound("Weather location");
    location.updatedAt = app.now().toISOString();
    return data(location);
  });

  router.get("/weather/pollen-regions", () => list(POLLEN_REGIONS));

  router.get("/weather/warning-regions/search", (ctx) => {
    const query = ctx.queryInput(SearchQuery).q ?? "";
    return list(query.trim() === "" ? [] : WARNING_REGIONS.filter((region) => matches(region.name, query)));
  });

  router.get("/football/matches", (ctx) => {
    const date = ctx.queryInput(DayQuery).date ?? localDate(app.now(), zone());
    return data(footballDay(date, app.now(), zone()));
  });

  router.post("/football/matches/refresh", (ctx) => {
    const { date } = ctx.input(FootballRefreshInput.extend({ date: CalendarDate }));
    // A refresh asks the football service again: one request of the day's quota.
    if (footballStandIn.remaining <= 0) throw new ApiError(429, "FOOTBALL_QUOTA_EXHAUSTED", "The daily API quota is used up");
    footballStandIn.used += 1;
    return data(footballDay(date, app.now(), zone()));
  });

  router.get("/football/logos/team/:teamId", (ctx) => {
    const id = ctx.param("teamId");
    if (!/^\d{1,9}$/.test(id)) throw new ApiError(400, "VALIDATION_ERROR", "teamId must be a whole number");
    // Clubs of the second league have no logo, so their initials are seen.
    if (Math.floor(Number(id) / 100) === 79) throw notFound("Team logo");
    return new RawReply(200, "image/png", clubLogo(Number(id)), { "cache-control": "public, max-age=86400" });
  });
}
