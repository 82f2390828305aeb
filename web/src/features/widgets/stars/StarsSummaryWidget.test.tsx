// @vitest-environment jsdom
import { cleanup, fireEvent, render, screen, within } from "@testing-library/react";
import { afterEach, describe, expect, it } from "vitest";
import { sampleRenderData } from "../../../contract/testing/samples";
import { WidgetSettingsDataContext, type WidgetSettingsData } from "../../dashboard/widgetFramework";
import { PROFILES } from "../../../testing/shell";
import { widgetOf } from "../testing/widgetHarness";
import { StarsSummarySettingsForm } from "./StarsSummarySettingsForm";
import { StarsSummaryWidget } from "./StarsSummaryWidget";

afterEach(cleanup);

const person = (id: string, weekStars: number, totalStars = weekStars) => ({
  ...sampleRenderData()["stars.summary"].people[0],
  id,
  displayName: id,
  weekStars,
  totalStars,
  weekEntries: [],
});

const starsWidget = (people: object[]) =>
  widgetOf("stars.summary", { renderData: { ...sampleRenderData()["stars.summary"], people } });

describe("stars of the week", () => {
  it("gives the Top badge to the person with the most stars, wherever the card stands", () => {
    render(<StarsSummaryWidget widget={starsWidget([person("ben", 2), person("lena", 5)])} />);
    expect(within(screen.getByTestId("stars-person-ben")).queryByText("Top")).toBeNull();
    expect(within(screen.getByTestId("stars-person-lena")).getByText("Top")).toBeTruthy();
  });

  it("opens the history of all cards together", () => {
    render(<StarsSummaryWidget widget={starsWidget([person("ben", 0), person("lena", 0)])} />);
    const toggle = screen.getByTestId("stars-expand-all");
    expect(screen.getAllByTestId("stars-history").map((s) => s.getAttribute("data-state"))).toEqual(["closed", "closed"]);
    fireEvent.click(toggle);
    expect(toggle.getAttribute("aria-expanded")).toBe("true");
    expect(screen.getAllByTestId("stars-history").map((s) => s.getAttribute("data-state"))).toEqual(["open", "open"]);
    expect(screen.getAllByText("Noch keine Sterne in dieser Woche.")).toHaveLength(2);
    expect(screen.queryByText("Top")).toBeNull();
  });

  it.each([
    [null, "Sterne können gerade nicht geladen werden."],
    [{ ...sampleRenderData()["stars.summary"], people: [] }, "Keine aktiven Personen vorhanden."],
  ])("without people: %#", (renderData, text) => {
    render(<StarsSummaryWidget widget={widgetOf("stars.summary", { renderData })} />);
    expect(screen.getByText(text)).toBeTruthy();
  });
});

describe("stars settings", () => {
  const data: WidgetSettingsData = { locations: [], calendars: [], timetables: [], users: PROFILES as WidgetSettingsData["users"] };

  function Form({ draft, onUpdate }: { draft: Record<string, unknown>; onUpdate(patch: Record<string, unknown>): void }) {
    return (
      <WidgetSettingsDataContext.Provider value={data}>
        <StarsSummarySettingsForm widget={widgetOf("stars.summary")} draft={draft} update={onUpdate} />
      </WidgetSettingsDataContext.Provider>
    );
  }

  it("clearing \"Alle aktiven Personen\" chooses everyone by name; ticking the last one back stores the empty list", () => {
    const patches: Array<Record<string, unknown>> = [];
    const { rerender } = render(<Form draft={{}} onUpdate={(p) => patches.push(p)} />);
    expect((screen.getByTestId("widget-setting-stars-all-people") as HTMLInputElement).checked).toBe(true);
    fireEvent.click(screen.getByTestId("widget-setting-stars-all-people"));
    expect(patches.at(-1)).toEqual({ personIds: ["user-anna", "user-ben", "user-lena"] });
    rerender(<Form draft={{ personIds: ["user-anna", "user-lena"] }} onUpdate={(p) => patches.push(p)} />);
    expect((screen.getByTestId("widget-setting-stars-person-user-ben") as HTMLInputElement).checked).toBe(false);
    fireEvent.click(screen.getByTestId("widget-setting-stars-person-user-ben"));
    expect(patches.at(-1)).toEqual({ personIds: [] });
    fireEvent.change(screen.getByTestId("widget-setting-stars-week-start"), { target: { value: "SUNDAY" } });
    expect(patches.at(-1)).toEqual({ weekStartsOn: "SUNDAY" });
  });
});
