// @vitest-environment jsdom
import { act, cleanup, fireEvent, screen } from "@testing-library/react";
import { useEffect } from "react";
import { afterEach, beforeAll, beforeEach, describe, expect, it, vi } from "vitest";
import { RADAR_ATTRIBUTION, RADAR_FORECAST_ATTRIBUTION } from "../../../contract";
import { sampleWeatherLocation } from "../../../contract/testing/samples";
import { renderWithProviders, widgetOf } from "../testing/widgetTesting";
import type { RadarMapProps } from "./RadarMap";
import { formatFrameTime } from "./radarFrames";
import { preloadRadarMap, RainRadarWidget } from "./RainRadarWidget";

// Leaflet draws nothing in jsdom; the map stands in and reports each frame on
// view as soon as it is asked for, unless a test holds the images back.
const map = { props: [] as RadarMapProps[], holdImages: false };
vi.mock("./RadarMap", () => ({
  RadarMap: (props: RadarMapProps) => {
    map.props.push(props);
    useEffect(() => {
      if (!map.holdImages) props.onFrameShown(props.time);
    }, [props, props.time]);
    return <div data-testid="rain-radar-map" />;
  },
}));

const lastMap = () => map.props[map.props.length - 1];
const TIMES = ["2026-12-18T09:00:00Z", "2026-12-18T09:05:00Z", "2026-12-18T09:10:00Z", "2026-12-18T09:15:00Z"];

function radarData(overrides: object = {}) {
  return {
    location: sampleWeatherLocation(),
    generatedAt: "2026-12-18T09:12:00Z",
    wmsUrl: "http://127.0.0.1:4317/__devcore/wms",
    layer: "dwd:Niederschlagsradar",
    times: TIMES,
    defaultTime: TIMES[1],
    legendUrl: null,
    forecast: [],
    forecastAttribution: null,
    attribution: RADAR_ATTRIBUTION,
    tileUrl: "http://127.0.0.1:4317/__devcore/tiles/{z}/{x}/{y}.png",
    tileAttribution: "Testkarte",
    ...overrides,
  };
}

/** Every intersection observer of the page, told at once whether the widget is on screen. */
function stubIntersections(): (visible: boolean) => void {
  const callbacks: Array<(entries: Array<{ isIntersecting: boolean }>) => void> = [];
  vi.stubGlobal(
    "IntersectionObserver",
    class {
      constructor(callback: (entries: Array<{ isIntersecting: boolean }>) => void) {
        callbacks.push(callback);
      }
      observe() {}
      disconnect() {}
    },
  );
  return (visible) => {
    for (const callback of callbacks) callback([{ isIntersecting: visible }]);
  };
}

const radar = (settings: object = {}, data: object = {}) => widgetOf("weather.rain-radar", settings, radarData(data));
const advance = (ms: number) => act(async () => void (await vi.advanceTimersByTimeAsync(ms)));

// The map's code is there from the start, as on a radar shown at once; the
// last test looks at a radar that starts off screen.
beforeAll(() => preloadRadarMap());

beforeEach(() => {
  map.props = [];
  map.holdImages = false;
  vi.useFakeTimers();
});
afterEach(() => {
  cleanup();
  vi.useRealTimers();
});

describe("rain radar frames", () => {
  it("starts at the default frame and advances every 900 ms, wrapping to the first", async () => {
    renderWithProviders(<RainRadarWidget widget={radar()} />);
    expect(lastMap().time).toBe(TIMES[1]);
    await advance(899);
    expect(lastMap().time).toBe(TIMES[1]);
    await advance(1);
    expect(lastMap().time).toBe(TIMES[2]);
    await advance(1800);
    expect(lastMap().time).toBe(TIMES[0]);
  });

  it("keeps advancing every 900 ms while images never arrive, the caption naming the frame on view", async () => {
    renderWithProviders(<RainRadarWidget widget={radar()} />);
    expect(screen.getByTestId("rain-radar").getAttribute("data-shown-time")).toBe(TIMES[1]);
    map.holdImages = true;
    await advance(900);
    expect(lastMap().time).toBe(TIMES[2]);
    await advance(900);
    expect(lastMap().time).toBe(TIMES[3]);
    expect(screen.getByTestId("rain-radar-frame-time").textContent).toBe(formatFrameTime(TIMES[1], "Europe/Berlin"));
  });

  it("names the frame asked for while no image has come yet", async () => {
    map.holdImages = true;
    renderWithProviders(<RainRadarWidget widget={radar()} />);
    await advance(900);
    expect(screen.getByTestId("rain-radar-frame-time").textContent).toBe(formatFrameTime(TIMES[2], "Europe/Berlin"));
    expect(screen.getByTitle("Pausieren")).toBeTruthy();
  });

  it.each([
    ["the family's zone once it is known", { hasFamily: true, family: { timezone: "America/New_York" } }, "Fr., 04:05", "18.12., 04:15"],
    ["Berlin until then", undefined, "Fr., 10:05", "18.12., 10:15"],
  ])("writes the captions on %s, whatever the device's zone", async (_, setup, caption, last) => {
    const { queryClient } = renderWithProviders(<RainRadarWidget widget={radar({ autoPlay: false })} />);
    if (setup) queryClient.setQueryData(["setup"], setup);
    // The query library tells its observers on the next timer turn.
    await advance(0);
    expect(screen.getByTestId("rain-radar-frame-time").textContent).toBe(caption);
    expect(screen.getByText(/^bis /).textContent).toBe(`bis ${last}`);
  });

  it("stops on Pausieren and on stepping, and starts again on Abspielen", async () => {
    renderWithProviders(<RainRadarWidget widget={radar()} />);
    fireEvent.click(screen.getByTitle("Pausieren"));
    await advance(2700);
    expect(lastMap().time).toBe(TIMES[1]);
    fireEvent.click(screen.getByTitle("Abspielen"));
    await advance(900);
    expect(lastMap().time).toBe(TIMES[2]);
    fireEvent.click(screen.getByTestId("rain-radar-next"));
    fireEvent.click(screen.getByTestId("rain-radar-next"));
    expect(lastMap().time).toBe(TIMES[3]);
    expect(screen.getByTitle("Abspielen")).toBeTruthy();
    await advance(2700);
    expect(lastMap().time).toBe(TIMES[3]);
    fireEvent.click(screen.getByTestId("rain-radar-previous"));
    expect(lastMap().time).toBe(TIMES[2]);
  });

  it("advances only while the widget is on screen", async () => {
    const report = stubIntersections();
    try {
      renderWithProviders(<RainRadarWidget widget={radar()} />);
      act(() => report(false));
      await advance(2700);
      expect(lastMap().time).toBe(TIMES[1]);
      act(() => report(true));
      await advance(900);
      expect(lastMap().time).toBe(TIMES[2]);
    } finally {
      vi.unstubAllGlobals();
    }
  });

  it("sets the frame from the slider and stops playing", async () => {
    renderWithProviders(<RainRadarWidget widget={radar()} />);
    fireEvent.change(screen.getByLabelText("Radar-Zeit"), { target: { value: "3" } });
    expect(lastMap().time).toBe(TIMES[3]);
    await advance(1800);
    expect(lastMap().time).toBe(TIMES[3]);
  });

  it("does not play when the settings say so", async () => {
    renderWithProviders(<RainRadarWidget widget={radar({ autoPlay: false })} />);
    await advance(1800);
    expect(lastMap().time).toBe(TIMES[1]);
    expect(screen.getByTitle("Abspielen")).toBeTruthy();
  });

  it("goes back to the default frame when new render data arrives", async () => {
    const { rerender } = renderWithProviders(<RainRadarWidget widget={radar()} />);
    await advance(1800);
    expect(lastMap().time).toBe(TIMES[3]);
    rerender(<RainRadarWidget widget={radar()} />);
    expect(lastMap().time).toBe(TIMES[1]);
  });

  it("with one frame has nothing to step or play and no marks", () => {
    renderWithProviders(<RainRadarWidget widget={radar({}, { times: [TIMES[0]], defaultTime: TIMES[0] })} />);
    for (const id of ["rain-radar-previous", "rain-radar-play", "rain-radar-next"]) {
      expect((screen.getByTestId(id) as HTMLButtonElement).disabled).toBe(true);
    }
    expect(screen.queryByTestId("rain-radar-ticks")).toBeNull();
  });

  it("without a time series draws the current layer without a time and says so", () => {
    renderWithProviders(<RainRadarWidget widget={radar({}, { times: [], defaultTime: null })} />);
    expect(lastMap().time).toBeNull();
    expect(screen.getByText("DWD-Zeitreihe gerade nicht erreichbar. Aktueller WMS-Layer wird ohne Animation geladen.")).toBeTruthy();
    expect(screen.getByText("Keine Zeitreihe verfügbar")).toBeTruthy();
    expect((screen.getByLabelText("Radar-Zeit") as HTMLInputElement).disabled).toBe(true);
  });

  it("marks the first frame 'jetzt' and the current frame larger", () => {
    renderWithProviders(<RainRadarWidget widget={radar({ autoPlay: false }, { defaultTime: TIMES[0] })} />);
    const ticks = screen.getAllByTestId("rain-radar-tick");
    expect(ticks.map((tick) => [tick.textContent, tick.dataset.current ?? ""])).toEqual([
      ["jetzt", "true"],
      ["+2h", ""],
    ]);
    expect(screen.getByText("bis 18.12., 10:15")).toBeTruthy();
    expect(screen.getByTestId("rain-radar-frame-time").textContent).toBe("Fr., 10:00");
  });
});

describe("rain radar addresses and attributions", () => {
  it("uses the core's tile server with its attribution, and the settings' zoom and opacity", () => {
    renderWithProviders(<RainRadarWidget widget={radar({ zoom: 10, opacity: 0.5 })} />);
    expect(lastMap()).toMatchObject({ tileUrl: radarData().tileUrl, wmsUrl: radarData().wmsUrl, zoom: 10, opacity: 0.5, latitude: 50.94, longitude: 6.96 });
    expect(screen.getByTestId("rain-radar-tile-attribution").textContent).toBe("Testkarte");
    expect(screen.getByText(RADAR_ATTRIBUTION)).toBeTruthy();
  });

  it.each([
    ["a script address", "javascript:alert(1)//{z}/{x}/{y}"],
    ["no address", null],
  ])("falls back to OpenStreetMap with its attribution for %s", (_name, tileUrl) => {
    renderWithProviders(<RainRadarWidget widget={radar({}, { tileUrl, tileAttribution: "fremd" })} />);
    expect(lastMap().tileUrl).toBe("https://tile.openstreetmap.org/{z}/{x}/{y}.png");
    expect(screen.getByTestId("rain-radar-tile-attribution").textContent).toBe("© OpenStreetMap-Mitwirkende");
  });

  it("draws no radar from an address that is not http(s)", () => {
    renderWithProviders(<RainRadarWidget widget={radar({}, { wmsUrl: "ftp://radar.example/wms" })} />);
    expect(lastMap().wmsUrl).toBeNull();
  });

  it("without a location waits", () => {
    renderWithProviders(<RainRadarWidget widget={radar({}, { location: null })} />);
    expect(screen.getByText("Regenradar wird geladen.")).toBeTruthy();
  });
});

describe("radar forecast chart", () => {
  it("draws a bar per entry with the probability and a hover title", () => {
    const forecast = [
      { time: "2026-12-18T10:15", precipitation: 0.4, rain: null, precipitationProbability: 35.6 },
      { time: "2026-12-18T10:30", precipitation: 0, rain: 0, precipitationProbability: null },
    ];
    renderWithProviders(<RainRadarWidget widget={radar({}, { forecast, forecastAttribution: RADAR_FORECAST_ATTRIBUTION })} />);
    const bars = screen.getAllByTestId("rain-radar-forecast-bar");
    expect(bars.map((bar) => [bar.title, bar.style.height])).toEqual([
      ["10:15: 0,4 mm", "26px"],
      ["10:30: 0 mm", "6px"],
    ]);
    expect(screen.getByText("36%")).toBeTruthy();
    expect(screen.getByText("ICON-D2 Prognose")).toBeTruthy();
    expect(screen.getByText("Open-Meteo")).toBeTruthy();
  });
});

describe("rain radar map", () => {
  it("loads no map while the radar lies further down the dashboard, and draws it once it comes near", async () => {
    vi.resetModules();
    const { RainRadarWidget: Fresh } = await import("./RainRadarWidget");
    const report = stubIntersections();
    try {
      renderWithProviders(<Fresh widget={radar({ autoPlay: false })} />);
      act(() => report(false));
      await advance(900);
      expect(screen.queryByTestId("rain-radar-map")).toBeNull();
      expect(screen.getByTestId("rain-radar-frame-time").textContent).toBe(formatFrameTime(TIMES[1], "Europe/Berlin"));
      act(() => report(true));
      await advance(0);
      expect(screen.getByTestId("rain-radar-map")).toBeTruthy();
      expect(lastMap().time).toBe(TIMES[1]);
    } finally {
      vi.unstubAllGlobals();
    }
  });
});
