// @vitest-environment jsdom
import { act, cleanup, fireEvent, screen, within } from "@testing-library/react";
import { useState } from "react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { recordingFetch, type RecordedRequest } from "../../../api/testing/recordingFetch";
import { sampleWeatherLocation } from "../../../contract/testing/samples";
import type { WidgetSettingsDraft, WidgetSettingsFormProps } from "../../dashboard/widgetFramework";
import { renderWithProviders, widgetOf } from "../testing/widgetTesting";
import { RainRadarSettingsForm } from "./RainRadarSettingsForm";
import { WeatherDailyAdviceSettingsForm } from "./WeatherDailyAdviceSettingsForm";
import { WeatherTodaySettingsForm } from "./WeatherTodaySettingsForm";

const place = (id: string, label: string) => ({ ...sampleWeatherLocation(), id, label });
const SAVED = [place("loc-oma", "Oma"), place("loc-home", "Zuhause"), place("loc-arbeit", "Arbeit")];

let requests: RecordedRequest[];
beforeEach(() => {
  vi.useFakeTimers();
  const core = recordingFetch((request) => {
    const url = new URL(request.url);
    const q = url.searchParams.get("q") ?? "";
    switch (url.pathname.replace("/api/v1", "")) {
      case "/weather/locations/search": {
        const found = [place("place-berlin", "Berlin"), place("place-bernau", "Bernau"), place("loc-home", "Zuhause")].filter((p) => p.label.startsWith(q));
        return { body: { data: found, meta: { count: found.length } } };
      }
      case "/weather/pollen-regions":
        return { body: { data: [{ regionId: 40, regionName: "Nordrhein-Westfalen", partRegionId: 41, partRegionName: "Rhein.-Westfäl. Tiefland" }], meta: { count: 1 } } };
      case "/weather/warning-regions/search": {
        const found = q.startsWith("Kö") ? [{ ars: "053150000000", name: "Stadt Köln", state: "Nordrhein-Westfalen" }] : [];
        return { body: { data: found, meta: { count: found.length } } };
      }
      default:
        return { status: 404, body: { error: { code: "NOT_FOUND", message: "no", details: null } } };
    }
  });
  requests = core.requests;
  vi.stubGlobal("fetch", core.fetchImpl);
});
afterEach(() => {
  cleanup();
  vi.unstubAllGlobals();
  vi.useRealTimers();
});

const settle = (ms = 0) => act(async () => void (await vi.advanceTimersByTimeAsync(ms)));
const searches = (path: string) => requests.filter((r) => r.url.includes(path)).map((r) => new URL(r.url).searchParams.get("q"));

/** A form with its draft kept like the settings dialog keeps it. */
function FormHost({ Form, initial, onDraft }: { Form: (props: WidgetSettingsFormProps) => React.ReactNode; initial: WidgetSettingsDraft; onDraft: (draft: WidgetSettingsDraft) => void }) {
  const [draft, setDraft] = useState(initial);
  return (
    <Form
      widget={widgetOf("weather.today-hourly")}
      draft={draft}
      update={(patch) =>
        setDraft((current) => {
          const next = { ...current, ...patch };
          onDraft(next);
          return next;
        })
      }
    />
  );
}

function renderForm(Form: (props: WidgetSettingsFormProps) => React.ReactNode, initial: WidgetSettingsDraft = {}) {
  const drafts: WidgetSettingsDraft[] = [];
  renderWithProviders(<FormHost Form={Form} initial={initial} onDraft={(d) => drafts.push(d)} />, { locations: SAVED });
  return { lastDraft: () => drafts[drafts.length - 1] };
}

describe("location picker", () => {
  it("searches once, 350 ms after the last key, and lists saved places first", async () => {
    const { lastDraft } = renderForm(WeatherTodaySettingsForm, { locationId: "loc-oma" });
    const field = screen.getByTestId("widget-setting-weather-location-search");
    expect(field.getAttribute("placeholder")).toBe("Oma");
    fireEvent.focus(field);
    fireEvent.change(field, { target: { value: "B" } });
    await settle(200);
    fireEvent.change(field, { target: { value: "Be" } });
    await settle(349);
    expect(searches("/weather/locations/search")).toEqual([]);
    await settle(1);
    await settle(10);
    expect(searches("/weather/locations/search")).toEqual(["Be"]);
    const list = within(document.getElementById("weather-location-results")!);
    expect(list.getAllByRole("button").map((b) => b.dataset.testid)).toEqual([
      "widget-setting-weather-location-loc-home",
      "widget-setting-weather-location-loc-arbeit",
      "widget-setting-weather-location-loc-oma",
      "widget-setting-weather-location-place-berlin",
      "widget-setting-weather-location-place-bernau",
    ]);
    expect(list.getByTestId("widget-setting-weather-location-loc-oma").getAttribute("aria-current")).toBe("true");
    fireEvent.click(list.getByTestId("widget-setting-weather-location-place-berlin"));
    expect(lastDraft()).toMatchObject({ locationId: "place-berlin" });
    expect((field as HTMLInputElement).value).toBe("Berlin");
    expect(document.getElementById("weather-location-results")).toBeNull();
  });

  it("does not search one letter and says when a search found nothing new", async () => {
    renderForm(WeatherTodaySettingsForm);
    const field = screen.getByTestId("widget-setting-weather-location-search");
    expect(field.getAttribute("placeholder")).toBe("Ort suchen, z.B. Köln");
    fireEvent.change(field, { target: { value: " X " } });
    await settle(400);
    expect(searches("/weather/locations/search")).toEqual([]);
    expect(screen.queryByText("Kein Ort gefunden.")).toBeNull();
    fireEvent.change(field, { target: { value: "Zu" } });
    await settle(400);
    await settle(10);
    expect(screen.getByText("Kein Ort gefunden.")).toBeTruthy();
  });
});

describe("hourly weather form", () => {
  it("edits hours, resolution and the shown values", () => {
    const { lastDraft } = renderForm(WeatherTodaySettingsForm, { fields: ["temperature", "rain"] });
    expect((screen.getByTestId("widget-setting-weather-hours") as HTMLInputElement).value).toBe("12");
    fireEvent.change(screen.getByTestId("widget-setting-weather-hours"), { target: { value: "6" } });
    fireEvent.change(screen.getByTestId("widget-setting-weather-interval"), { target: { value: "MINUTELY_15" } });
    fireEvent.click(screen.getByTestId("widget-setting-weather-field-rain"));
    fireEvent.click(screen.getByTestId("widget-setting-weather-field-cloudCover"));
    expect(lastDraft()).toEqual({ fields: ["temperature", "cloudCover"], hours: 6, interval: "MINUTELY_15" });
  });
});

describe("daily advice form", () => {
  it("takes over an ARS typed with a blank, at district level", async () => {
    const { lastDraft } = renderForm(WeatherDailyAdviceSettingsForm);
    const search = screen.getByTestId("widget-setting-daily-advice-warning-region-search");
    fireEvent.change(search, { target: { value: "0531" } });
    expect(screen.queryByTestId("widget-setting-daily-advice-warning-region-apply")).toBeNull();
    fireEvent.change(search, { target: { value: "05315 0" } });
    fireEvent.click(screen.getByText("ARS 053150000000 übernehmen"));
    expect(lastDraft()).toMatchObject({ ninaArs: "053150000000" });
    expect(within(screen.getByTestId("widget-setting-daily-advice-warning-region")).getByText("Aktuell: 053150000000")).toBeTruthy();
    await settle(400);
    await settle(10);
    expect(screen.queryByTestId("widget-setting-daily-advice-warning-region-hint")).toBeNull();
  });

  it("offers the found districts and hints when nothing was found", async () => {
    const { lastDraft } = renderForm(WeatherDailyAdviceSettingsForm);
    const search = screen.getByTestId("widget-setting-daily-advice-warning-region-search");
    fireEvent.change(search, { target: { value: "Köl" } });
    await settle(400);
    await settle(10);
    fireEvent.change(screen.getByTestId("widget-setting-daily-advice-warning-region"), { target: { value: "053150000000" } });
    expect(lastDraft()).toMatchObject({ ninaArs: "053150000000" });
    expect(screen.getByText("Stadt Köln, Nordrhein-Westfalen")).toBeTruthy();
    fireEvent.change(search, { target: { value: "Atlantis" } });
    await settle(400);
    await settle(10);
    expect(screen.getByTestId("widget-setting-daily-advice-warning-region-hint").textContent).toBe("Keine Treffer in der Kreis-Liste. Bitte Kreisnamen oder ARS prüfen.");
  });

  it("stores the pollen region's part id as a number and the hints to show", async () => {
    const { lastDraft } = renderForm(WeatherDailyAdviceSettingsForm);
    await settle(10);
    fireEvent.change(screen.getByTestId("widget-setting-daily-advice-pollen-region"), { target: { value: "41" } });
    expect(lastDraft()).toMatchObject({ pollenPartRegionId: 41 });
    expect(screen.getByText("Nordrhein-Westfalen - Rhein.-Westfäl. Tiefland")).toBeTruthy();
    fireEvent.click(screen.getByTestId("widget-setting-daily-advice-visible-pollen"));
    expect(lastDraft()).toMatchObject({ visibleAdvice: ["rain", "umbrella", "uv", "airQuality", "sunset", "pollen"] });
    fireEvent.change(screen.getByTestId("widget-setting-daily-advice-pollen-region"), { target: { value: "" } });
    expect(lastDraft()).toMatchObject({ pollenPartRegionId: null });
  });
});

describe("rain radar form", () => {
  it("shows the opacity as a percentage and stores the switches", () => {
    const { lastDraft } = renderForm(RainRadarSettingsForm);
    expect(screen.getByText("70%")).toBeTruthy();
    fireEvent.change(screen.getByTestId("widget-setting-rain-radar-opacity"), { target: { value: "0.45" } });
    expect(screen.getByText("45%")).toBeTruthy();
    fireEvent.click(screen.getByTestId("widget-setting-rain-radar-auto-play"));
    fireEvent.change(screen.getByTestId("widget-setting-rain-radar-zoom"), { target: { value: "10" } });
    expect(lastDraft()).toEqual({ opacity: 0.45, autoPlay: false, zoom: 10 });
    expect(screen.getByText("Radar + Nowcast")).toBeTruthy();
  });
});
