// @vitest-environment jsdom
import { cleanup, fireEvent, render, screen } from "@testing-library/react";
import { useState } from "react";
import { afterEach, describe, expect, it } from "vitest";
import type { WidgetSettingsDraft } from "../../dashboard/widgetFramework";
import { widgetOf } from "../testing/widgetTesting";
import { FootballSettingsForm } from "./FootballSettingsForm";

afterEach(cleanup);

function renderForm(initial: WidgetSettingsDraft) {
  let latest = initial;
  function Host() {
    const [draft, setDraft] = useState(initial);
    latest = draft;
    return <FootballSettingsForm widget={widgetOf("football.matches")} draft={draft} update={(patch) => setDraft((d) => ({ ...d, ...patch }))} />;
  }
  render(<Host />);
  return () => latest;
}

describe("football settings form", () => {
  it("shows the day and league boxes only while their switches are off", () => {
    const draft = renderForm({});
    expect(screen.queryByText("Angezeigte Tage")).toBeNull();
    expect(screen.queryByText("Angezeigte Ligen")).toBeNull();
    fireEvent.click(screen.getByTestId("widget-setting-football-show-date-toggle"));
    fireEvent.click(screen.getByTestId("widget-setting-football-show-league-filter"));
    expect(screen.getByText("Angezeigte Tage")).toBeTruthy();
    expect(screen.getByText("UEFA Champions League")).toBeTruthy();
    fireEvent.click(screen.getByTestId("widget-setting-football-visible-date-TODAY"));
    expect(draft()).toEqual({ showDateToggle: false, showLeagueFilter: false, visibleDates: ["YESTERDAY", "TOMORROW"] });
  });

  it("lets the day list become empty but keeps one competition", () => {
    const draft = renderForm({ showDateToggle: false, showLeagueFilter: false, visibleDates: ["TODAY"], leagueIds: [78, 2] });
    fireEvent.click(screen.getByTestId("widget-setting-football-visible-date-TODAY"));
    fireEvent.click(screen.getByTestId("widget-setting-football-league-78"));
    fireEvent.click(screen.getByTestId("widget-setting-football-league-2"));
    expect(draft()).toMatchObject({ visibleDates: [], leagueIds: [2] });
    expect((screen.getByTestId("widget-setting-football-league-2") as HTMLInputElement).checked).toBe(true);
  });

  it.each([
    ["widget-setting-football-show-quota", "showQuota", false],
    ["widget-setting-football-show-logos", "showLogos", false],
    ["widget-setting-adjust-height", "adjustHeight", true],
  ])("%s toggles %s to %s", (testId, key, value) => {
    const draft = renderForm({});
    fireEvent.click(screen.getByTestId(testId));
    expect(draft()).toEqual({ [key]: value });
  });
});
