// @vitest-environment jsdom
import { cleanup, screen } from "@testing-library/react";
import { MemoryRouter } from "react-router";
import { afterEach, beforeAll, describe, expect, it, vi } from "vitest";
import { sampleRenderData, sampleTimetableEntry } from "../../../contract/testing/samples";
import { usePermissionStore } from "../../../session/permissionStore";
import { fakeActions, renderWidget, widgetOf } from "../testing/widgetHarness";
import { TimetableWidget } from "./TimetableWidget";

beforeAll(() => {
  process.env.TZ = "Europe/Berlin";
});
afterEach(() => {
  cleanup();
  vi.useRealTimers();
  vi.unstubAllGlobals();
  usePermissionStore.setState({ permissions: {} });
});

const lesson = (id: string, weekday: string, position: number, subject: string) => ({
  ...sampleTimetableEntry(),
  id,
  weekday,
  position,
  subject,
});

function timetableWidget(entries: object[], settings: object = {}, effective: object = {}) {
  const data = sampleRenderData()["timetable.view"];
  return widgetOf("timetable.view", { settings, renderData: { ...data, effective: { ...data.effective, entries, ...effective } } });
}

const draw = (widget: ReturnType<typeof timetableWidget>, actions = fakeActions()) =>
  renderWidget(<MemoryRouter>{<TimetableWidget widget={widget} />}</MemoryRouter>, actions);

describe("the kiosk timetable widget", () => {
  it("shows only the current school day with today only, going on to Monday on a Sunday", () => {
    vi.useFakeTimers({ toFake: ["Date"] });
    vi.setSystemTime(new Date("2024-03-10T10:00:00"));
    draw(timetableWidget([lesson("mo", "MONDAY", 0, "Deutsch"), lesson("we", "WEDNESDAY", 0, "Kunst")], { showCurrentDayOnly: true }));
    expect(screen.getByTestId("timetable-cell-label-MONDAY-0").textContent).toBe("Deutsch");
    expect(screen.queryByTestId("timetable-header-WEDNESDAY")).toBeNull();
    expect(screen.getByTestId("timetable-header-MONDAY").className).toContain("ring-sky-400");
  });

  it("lists each weekday's entries when the times are on top", () => {
    draw(timetableWidget([lesson("mo", "MONDAY", 0, "Deutsch")], { orientation: "VERTICAL" }));
    expect(screen.getByTestId("timetable-day-MONDAY").textContent).toContain("Deutsch");
    expect(screen.getByTestId("timetable-day-TUESDAY").textContent).toContain("Keine Einträge.");
  });

  it("marks a timetable out of force and draws it muted", () => {
    draw(timetableWidget([lesson("mo", "MONDAY", 0, "Deutsch")], {}, { active: false, inactiveReason: "HOLIDAY" }));
    expect(screen.getByText("In den Ferien")).toBeTruthy();
    expect(screen.getByTestId("timetable-grid").className).toContain("opacity-55");
  });

  it("offers editing to the timetable's own person with the right", () => {
    usePermissionStore.setState({ permissions: { "user-ben": ["timetable.edit"], "user-lena": ["timetable.edit"] } });
    draw(timetableWidget([lesson("mo", "MONDAY", 0, "Deutsch")]), fakeActions({ actorUserId: "user-ben" }));
    expect(screen.getByTitle("Stundenplan bearbeiten").getAttribute("href")).toBe("/profile/user-ben/timetable/edit");
    cleanup();
    draw(timetableWidget([lesson("mo", "MONDAY", 0, "Deutsch")]), fakeActions({ actorUserId: "user-lena" }));
    expect(screen.queryByTitle("Stundenplan bearbeiten")).toBeNull();
  });

  it.each([
    [null, "Stundenplan wird geladen."],
    [{ ...sampleRenderData()["timetable.view"], effective: null }, "Kein Stundenplan ausgewählt."],
  ])("says what is missing: %#", (renderData, text) => {
    draw(widgetOf("timetable.view", { renderData }) as ReturnType<typeof timetableWidget>);
    expect(screen.getByText(text)).toBeTruthy();
  });

  it("says when no lessons are entered", () => {
    draw(timetableWidget([]));
    expect(screen.getByText("Keine Stunden eingetragen.")).toBeTruthy();
  });
});
