import { describe, expect, it } from "vitest";
import { sampleFamilyDashboard, sampleLayout, samplePersonalDashboard, sampleWidget } from "../contract/testing/samples.js";
import { isRefusedWidget, readDashboardWidgets } from "./dashboardWidgets.js";
import { readFamily, readLayout, readPersonal } from "./dashboards.js";

describe("widgets of a dashboard, one by one", () => {
  const good = sampleWidget("tasks.today");
  const badData = { ...sampleWidget("library.loans"), id: "w-bad", renderData: { invalid: true } };
  const badSettings = { ...sampleWidget("weather.today-hourly"), id: "w-hours", settings: { hours: 30 } };
  const unplaceable = { ...sampleWidget("notes.board"), id: "w-lost", position: { x: -1 } };

  it("keeps a refused widget in its place without its data, and leaves out one that cannot be placed", () => {
    const widgets = readDashboardWidgets([good, badData, badSettings, unplaceable]);
    expect(widgets.map((widget) => [widget.id, isRefusedWidget(widget)])).toEqual([
      [good.id, false],
      ["w-bad", true],
      ["w-hours", true],
    ]);
    expect(widgets[1]).toMatchObject({ widgetType: "library.loans", title: badData.title, renderData: null, position: badData.position });
  });

  it("keeps a widget of a type this UI does not know, with its frame, while a known type is still checked in full", () => {
    const unknown = { ...sampleWidget("notes.board"), id: "w-new", widgetType: "garden.watering", settings: { beds: 3 }, renderData: { due: [] } };
    const widgets = readDashboardWidgets([unknown, badSettings]);
    expect(widgets.map((widget) => [widget.id, widget.widgetType, isRefusedWidget(widget)])).toEqual([
      ["w-new", "garden.watering", false],
      ["w-hours", "weather.today-hourly", true],
    ]);
    expect(widgets[0]).toMatchObject({ title: unknown.title, position: unknown.position, renderData: null });
    const layout = readLayout({ data: sampleLayout([good, unknown]) });
    expect(layout.widgets.map((widget) => widget.widgetType)).toEqual(["tasks.today", "garden.watering"]);
  });

  it("shows the rest of both dashboards when one widget is refused", () => {
    const family = readFamily({ data: { ...sampleFamilyDashboard(), widgets: [good, badData] } });
    expect(family.widgets?.map(isRefusedWidget)).toEqual([false, true]);
    const personal = readPersonal({ data: { ...samplePersonalDashboard(), widgets: [badData] } });
    expect(personal.widgets?.map(isRefusedWidget)).toEqual([true]);
    expect(personal.user.id).toBe(samplePersonalDashboard().user.id);
  });

  it("still refuses a dashboard whose own fields are wrong", () => {
    expect(() => readFamily({ data: { ...sampleFamilyDashboard(), summary: null } })).toThrow();
    expect(() => readPersonal({ data: { ...samplePersonalDashboard(), greeting: "Hallo" } })).toThrow();
  });
});
