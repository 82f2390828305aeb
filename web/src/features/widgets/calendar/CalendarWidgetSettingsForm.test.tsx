// @vitest-environment jsdom
import { cleanup, fireEvent, render, screen } from "@testing-library/react";
import { afterEach, describe, expect, it, vi } from "vitest";
import type { Calendar, Widget } from "../../../contract";
import { sampleCalendar, sampleWidget } from "../../../contract/testing/samples";
import { WidgetSettingsDataContext, type WidgetSettingsDraft } from "../../dashboard/widgetFramework";
import { CalendarWidgetSettingsForm } from "./CalendarWidgetSettingsForm";

afterEach(cleanup);

const calendars = ["a", "b", "c"].map((id) => ({ ...sampleCalendar(), id, name: `Kalender ${id}` }) as Calendar);

function renderForm(widgetType: "calendar.agenda" | "calendar.view", draft: WidgetSettingsDraft) {
  const update = vi.fn();
  const widget = sampleWidget(widgetType) as unknown as Widget;
  render(
    <WidgetSettingsDataContext.Provider value={{ calendars, locations: [], timetables: [], users: [] }}>
      <CalendarWidgetSettingsForm widget={widget} draft={draft} update={update} />
    </WidgetSettingsDataContext.Provider>,
  );
  return update;
}

describe("calendar widget settings", () => {
  it("shows the agenda's own fields with their defaults, and only the shared ones for the view", () => {
    renderForm("calendar.agenda", {});
    expect((screen.getByTestId("widget-setting-calendar-days") as HTMLSelectElement).value).toBe("7");
    expect((screen.getByTestId("widget-setting-calendar-max-events") as HTMLInputElement).value).toBe("5");
    expect((screen.getByTestId("widget-setting-calendar-show-overdue-minutes") as HTMLInputElement).value).toBe("60");
    expect((screen.getByTestId("widget-setting-adjust-height") as HTMLInputElement).checked).toBe(false);
    cleanup();
    const update = renderForm("calendar.view", { days: 3 });
    expect(screen.queryByTestId("widget-setting-calendar-max-events")).toBeNull();
    fireEvent.change(screen.getByTestId("widget-setting-calendar-days"), { target: { value: "1" } });
    expect(update).toHaveBeenCalledWith({ days: 1 });
  });

  it.each([
    ["clearing all chooses every calendar", [], "widget-setting-calendar-all", { calendarIds: ["a", "b", "c"] }],
    ["ticking all chooses none, meaning all", ["a"], "widget-setting-calendar-all", { calendarIds: [] }],
    ["clearing one of all keeps the others", [], "widget-setting-calendar-b", { calendarIds: ["a", "c"] }],
    ["ticking one adds it", ["a"], "widget-setting-calendar-c", { calendarIds: ["a", "c"] }],
    ["clearing the last one means all again", ["b"], "widget-setting-calendar-b", { calendarIds: [] }],
  ])("%s", (_, calendarIds, testId, patch) => {
    const update = renderForm("calendar.agenda", { calendarIds });
    fireEvent.click(screen.getByTestId(testId));
    expect(update).toHaveBeenCalledWith(patch);
  });

  it("ticks every calendar while all are chosen", () => {
    renderForm("calendar.view", { calendarIds: [] });
    for (const id of ["all", "a", "b", "c"]) {
      expect((screen.getByTestId(`widget-setting-calendar-${id}`) as HTMLInputElement).checked).toBe(true);
    }
  });
});
