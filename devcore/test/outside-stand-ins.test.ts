// The stand-ins for the widgets' outside services: map tiles, radar images
// and club logos on the loopback address, forecast ranges that follow the
// widget settings, and the football quota and match switches.
import { afterAll, beforeAll, describe, expect, it } from "vitest";

import { FamilyDashboard, FootballMatchDay, RainRadarData, WeatherForecastData } from "../src/contract.ts";
import { forecast } from "../src/domain/weather.ts";
import { call, startInProcess, type RunningCore } from "./support/inProcess.ts";

let core: RunningCore;

beforeAll(async () => {
  core = await startInProcess({ DEVCORE_TEST_CONTROLS: "1" });
});

afterAll(async () => {
  await core.close();
});

const PNG_SIGNATURE = "89504e470d0a1a0a";

async function image(path: string) {
  const response = await fetch(`${core.base}${path}`);
  const bytes = Buffer.from(await response.arrayBuffer());
  return { status: response.status, type: response.headers.get("content-type"), bytes, width: bytes.readUInt32BE(16), height: bytes.readUInt32BE(20) };
}

describe("map and radar stand-ins", () => {
  it("serves map tiles in the z/x/y scheme and refuses anything else", async () => {
    const tile = await image("/__devcore/tiles/8/133/86.png");
    expect([tile.status, tile.type, tile.bytes.subarray(0, 8).toString("hex"), tile.width, tile.height]).toEqual([200, "image/png", PNG_SIGNATURE, 256, 256]);
    expect((await call(core.base, "GET", "/__devcore/tiles/8/x/86.png")).status).toBe(400);
    expect((await call(core.base, "GET", "/__devcore/tiles/25/1/1.png")).status).toBe(400);
  });

  it("answers a WMS GetMap with an image of the asked size whose rain follows the time", async () => {
    const query = "service=WMS&request=GetMap&layers=dwd:Niederschlagsradar&format=image/png&transparent=true&width=256&height=128&srs=EPSG:3857&bbox=704400,6574000,860900,6652000";
    const first = await image(`/__devcore/wms?${query}&time=2026-12-18T10:00:00Z`);
    const later = await image(`/__devcore/wms?${query}&time=2026-12-18T10:15:00Z`);
    expect([first.status, first.width, first.height]).toEqual([200, 256, 128]);
    expect(first.bytes.equals(later.bytes)).toBe(false);
    // Parameter names are case-insensitive in WMS.
    expect((await image(`/__devcore/wms?REQUEST=GetMap&WIDTH=64&HEIGHT=64`)).width).toBe(64);
  });

  it.each([
    ["no GetMap", "request=GetCapabilities&width=256&height=256"],
    ["no size", "request=GetMap"],
    ["a huge size", "request=GetMap&width=99999&height=256"],
  ])("refuses a WMS request with %s", async (_name, query) => {
    expect((await call(core.base, "GET", `/__devcore/wms?${query}`)).status).toBe(400);
  });

  it("hands the radar widget its loopback addresses", async () => {
    const { body } = await call(core.base, "GET", "/api/v1/dashboard/family");
    const dashboard = FamilyDashboard.parse((body as { data: unknown }).data);
    const radar = dashboard.widgets?.find((widget) => widget.widgetType === "weather.rain-radar");
    const data = RainRadarData.parse(radar?.renderData);
    expect(data.wmsUrl).toBe(`${core.base}/__devcore/wms`);
    expect(data.tileUrl).toBe(`${core.base}/__devcore/tiles/{z}/{x}/{y}.png`);
    expect(data.tileAttribution).not.toBe("");
    expect(data.defaultTime).toBe(data.times[12]);
  });
});

describe("forecast ranges", () => {
  const now = new Date("2026-12-18T09:20:00Z");
  it.each([
    [{ hours: 3, interval: "HOURLY", days: 5 }, ["10:00", "11:00", "12:00"], 5],
    [{ hours: 3, interval: "MINUTELY_15", days: 2 }, ["10:00", "10:15", "10:30", "10:45", "11:00", "11:15", "11:30", "11:45", "12:00", "12:15", "12:30", "12:45"], 2],
  ] as const)("%j", (range, slots, days) => {
    const data = WeatherForecastData.parse(forecast(null, now, "Europe/Berlin", range));
    expect(data.todayHourly.map((hour) => hour.time.slice(11))).toEqual(slots);
    expect(data.nextDays).toHaveLength(days);
  });

  it("runs past midnight into the next day's date", () => {
    const late = forecast(null, new Date("2026-12-18T22:30:00Z"), "Europe/Berlin", { hours: 2, interval: "HOURLY", days: 2 });
    expect(late.todayHourly.map((hour) => hour.time)).toEqual(["2026-12-18T23:00", "2026-12-19T00:00"]);
  });

  it("gives the hourly widget as many slots as its settings ask", async () => {
    const { body } = await call(core.base, "GET", "/api/v1/dashboard/family");
    const widget = FamilyDashboard.parse((body as { data: unknown }).data).widgets?.find((w) => w.widgetType === "weather.today-hourly");
    if (widget?.widgetType !== "weather.today-hourly") throw new Error("no hourly weather widget");
    expect(widget.renderData?.todayHourly).toHaveLength(widget.settings.hours);
  });
});

describe("football stand-in", () => {
  const today = () => new Intl.DateTimeFormat("en-CA", { timeZone: "Europe/Berlin" }).format(new Date());
  const day = async (method: "GET" | "POST") => {
    const { status, body } =
      method === "GET"
        ? await call(core.base, "GET", `/api/v1/football/matches?date=${today()}`)
        : await call(core.base, "POST", "/api/v1/football/matches/refresh", { body: { date: today() } });
    return { status, body: body as { data?: unknown; error?: { code: string } } };
  };

  it("uses one request of the quota per refresh and refuses once it is used up", async () => {
    await call(core.base, "POST", "/__devcore/reset", { body: {} });
    const before = FootballMatchDay.parse((await day("GET")).body.data).meta.quota;
    const after = FootballMatchDay.parse((await day("POST")).body.data).meta.quota;
    expect([before, after]).toEqual([
      { limit: 100, remaining: 100, used: 0 },
      { limit: 100, remaining: 99, used: 1 },
    ]);
    await call(core.base, "POST", "/__devcore/football", { body: { remaining: 0 } });
    const refused = await day("POST");
    expect([refused.status, refused.body.error?.code]).toEqual([429, "FOOTBALL_QUOTA_EXHAUSTED"]);
  });

  it.each(["LIVE", "FINISHED"] as const)("forces today's first match %s until the reset", async (status) => {
    await call(core.base, "POST", "/__devcore/football", { body: { matchStatus: status } });
    expect(FootballMatchDay.parse((await day("GET")).body.data).matches[0].status).toBe(status);
    await call(core.base, "POST", "/__devcore/reset", { body: {} });
    expect(await call(core.base, "POST", "/__devcore/football", { body: {} })).toMatchObject({ body: { data: { remaining: 100, matchStatus: null } } });
  });

  it.each([{ remaining: -1 }, { remaining: 101 }, { remaining: 1.5 }, { matchStatus: "HALFTIME" }])("refuses the switch %j", async (body) => {
    expect((await call(core.base, "POST", "/__devcore/football", { body })).status).toBe(400);
  });

  it("serves club logos, none for the second league's clubs", async () => {
    const logo = await image("/api/v1/football/logos/team/7800");
    expect([logo.status, logo.type, logo.width]).toEqual([200, "image/png", 48]);
    expect((await call(core.base, "GET", "/api/v1/football/logos/team/7900")).status).toBe(404);
    expect((await call(core.base, "GET", "/api/v1/football/logos/team/abc")).status).toBe(400);
  });
});
