// @vitest-environment jsdom
import { cleanup, screen, within } from "@testing-library/react";
import { afterEach, describe, expect, it } from "vitest";
import { sampleRenderData } from "../../../contract/testing/samples";
import { renderWithProviders, widgetOf } from "../testing/widgetTesting";
import { WeatherDailyAdviceWidget } from "./WeatherDailyAdviceWidget";
import { WeatherForecastWidget } from "./WeatherForecastWidget";
import { WeatherTodayWidget } from "./WeatherTodayWidget";

afterEach(cleanup);

const forecast = sampleRenderData()["weather.today-hourly"];
const hour = forecast.todayHourly[0];

function hourlyData() {
  return {
    ...forecast,
    todayHourly: [
      { ...hour, time: "2026-12-18T09:00", visibility: 950, rain: 0.25, uvIndex: null },
      { ...hour, time: "2026-12-18T10:00", visibility: null, rain: null, precipitation: 1.4, precipitationProbability: null },
      { ...hour, time: "2026-12-18T11:00", visibility: 12345, rain: 0, temperature: null },
    ],
  };
}

const slotTexts = (time: string) => within(screen.getByTestId(`weather-hourly-slot-${time}`)).getAllByText(/./).map((element) => element.textContent);

describe("hourly weather", () => {
  it("shows one card per slot with the chosen values and '-' where one is missing", () => {
    renderWithProviders(<WeatherTodayWidget widget={widgetOf("weather.today-hourly", { fields: ["temperature", "rain", "uvIndex", "visibility", "precipitationProbability"] }, hourlyData())} />);
    expect(screen.getByTestId("weather-hourly-row").children).toHaveLength(3);
    expect(slotTexts("09:00")).toEqual(["09:00", "8 Grad", "0,3 mm", "40%", "950 m"]);
    // Rain falls back to the precipitation; a missing visibility reads "-"; no probability, no line.
    expect(slotTexts("10:00")).toEqual(["10:00", "8 Grad", "1 mm", "UV 1", "-"]);
    expect(slotTexts("11:00")).toEqual(["11:00", "- Grad", "0 mm", "40%", "UV 1", "12.3 km"]);
  });

  it("shows the current weather, the place and the attribution", () => {
    renderWithProviders(<WeatherTodayWidget widget={widgetOf("weather.today-hourly", {}, hourlyData())} />);
    expect(screen.getByTestId("weather-current-temperature").textContent).toBe("8 Grad");
    expect(screen.getByText("Köln")).toBeTruthy();
    expect(screen.getByText("Weather data by Open-Meteo.com")).toBeTruthy();
  });

  it.each([
    [WeatherTodayWidget, "weather.today-hourly", "Wetterdaten werden geladen."],
    [WeatherForecastWidget, "weather.multi-day", "Wetterdaten werden geladen."],
    [WeatherDailyAdviceWidget, "weather.daily-advice", "Tageshinweise werden geladen."],
  ] as const)("%o without render data says so", (Body, type, text) => {
    renderWithProviders(<Body widget={widgetOf(type, {}, null)} />);
    expect(screen.getByText(text)).toBeTruthy();
  });
});

describe("multi-day weather", () => {
  it("shows a card per day with the day's values, but no hourly-only values", () => {
    const day = forecast.nextDays[0];
    const data = { ...forecast, nextDays: [day, { ...day, date: "2024-03-06", temperatureMin: null, rainSum: 0.4 }] };
    renderWithProviders(<WeatherForecastWidget widget={widgetOf("weather.multi-day", { fields: ["temperature", "rain", "visibility", "wind"] }, data)} />);
    expect(within(screen.getByTestId("weather-day-2024-03-05")).getAllByText(/./).map((e) => e.textContent)).toEqual(["Di., 05.03.", "Bedeckt", "3 / 11 Grad", "1 mm", "20 km/h"]);
    expect(within(screen.getByTestId("weather-day-2024-03-06")).getByText("- / 11 Grad")).toBeTruthy();
    expect(within(screen.getByTestId("weather-day-2024-03-06")).getByText("0 mm")).toBeTruthy();
  });
});

describe("daily advice", () => {
  const advice = sampleRenderData()["weather.daily-advice"];
  it("colours each hint by its severity and lists the sources", () => {
    const items = ["ALERT", "WATCH", "GOOD", "INFO"].map((severity, i) => ({ ...advice.items[0], kind: ["warnings", "rain", "uv", "moon"][i], title: `Hinweis ${i}`, detail: i === 0 ? "Sturm" : null, severity }));
    renderWithProviders(<WeatherDailyAdviceWidget widget={widgetOf("weather.daily-advice", {}, { ...advice, location: forecast.location, items, sources: ["open-meteo", "dwd"] })} />);
    expect(screen.getByText("Köln - Mo., 04.03.")).toBeTruthy();
    expect(screen.getByTestId("weather-advice-warnings").className).toContain("bg-red-50");
    expect(screen.getByTestId("weather-advice-rain").className).toContain("bg-amber-50");
    expect(screen.getByTestId("weather-advice-uv").className).toContain("bg-green-50");
    expect(screen.getByTestId("weather-advice-moon").className).toContain("bg-sky-50");
    expect(screen.getByText("Sturm")).toBeTruthy();
    expect(screen.getByText("open-meteo · dwd")).toBeTruthy();
  });

  it("says when there is no hint", () => {
    renderWithProviders(<WeatherDailyAdviceWidget widget={widgetOf("weather.daily-advice", {}, { ...advice, items: [] })} />);
    expect(screen.getByText("Keine Hinweise für diese Auswahl.")).toBeTruthy();
  });
});
