import { describe, expect, it } from "vitest";
import { sampleFamilyDashboard, samplePersonalDashboard, sampleWidget } from "../contract/testing/samples.js";
import { isRefusedWidget, readDashboardWidgets } from "./dashboardWidgets.js";
import { readFamily, readPersonal } from "./dashboards.js";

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
