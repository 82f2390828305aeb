// @vitest-environment jsdom
import { cleanup, fireEvent, render, screen } from "@testing-library/react";
import { afterEach, describe, expect, it, vi } from "vitest";
import { sampleRenderData } from "../../../contract/testing/samples";
import { WidgetSettingsDataContext, type WidgetSettingsData } from "../../dashboard/widgetFramework";
import { TasksTodaySettingsForm } from "../tasks/TasksTodaySettingsForm";
import { widgetOf } from "../testing/widgetHarness";
import { TimetableWidgetSettingsForm } from "../timetable/TimetableWidgetSettingsForm";
import { NotesBoardSettingsForm } from "./NotesBoardSettingsForm";

afterEach(cleanup);

const input = (testId: string) => screen.getByTestId(testId) as HTMLInputElement;

describe("settings forms of the family widgets", () => {
  it("note board: placeholder, accent and the two switches, with their defaults when absent", () => {
    const update = vi.fn();
    render(<NotesBoardSettingsForm widget={widgetOf("notes.board")} draft={{}} update={update} />);
    expect(input("widget-setting-note-placeholder").value).toBe("Pizza, Pfannkuchen, Brotdosen-Idee...");
    expect(input("widget-setting-note-placeholder").maxLength).toBe(120);
    expect(input("widget-setting-note-accent").value).toBe("YELLOW");
    expect(input("widget-setting-note-allow-anonymous").checked).toBe(false);
    expect(input("widget-setting-adjust-height").checked).toBe(false);
    fireEvent.change(input("widget-setting-note-accent"), { target: { value: "LAVENDER" } });
    fireEvent.click(input("widget-setting-note-allow-anonymous"));
    expect(update.mock.calls).toEqual([[{ accent: "LAVENDER" }], [{ allowAnonymous: true }]]);
    expect(screen.getByRole("option", { name: "Hellblau" })).toBeTruthy();
  });

  it("tasks: \"Erledigte anzeigen\" is ticked when absent", () => {
    const update = vi.fn();
    render(<TasksTodaySettingsForm widget={widgetOf("tasks.today")} draft={{}} update={update} />);
    expect(input("widget-setting-show-completed").checked).toBe(true);
    fireEvent.click(input("widget-setting-show-completed"));
    expect(update).toHaveBeenCalledWith({ showCompleted: false });
  });

  it("timetable: offers each timetable by person, or only \"Kein Stundenplan\", which stores null", () => {
    const summary = sampleRenderData()["timetable.view"].availableTimetables[0];
    const data = (timetables: unknown[]): WidgetSettingsData =>
      ({ locations: [], calendars: [], timetables, users: [] }) as unknown as WidgetSettingsData;
    const update = vi.fn();
    const { rerender } = render(
      <WidgetSettingsDataContext.Provider value={data([summary])}>
        <TimetableWidgetSettingsForm widget={widgetOf("timetable.view")} draft={{}} update={update} />
      </WidgetSettingsDataContext.Provider>,
    );
    expect(screen.getByRole("option", { name: "Ben: Klasse 3b" })).toBeTruthy();
    expect(input("widget-setting-timetable-id").value).toBe("tt-1");
    fireEvent.change(input("widget-setting-timetable-orientation"), { target: { value: "VERTICAL" } });
    expect(update).toHaveBeenLastCalledWith({ orientation: "VERTICAL" });
    rerender(
      <WidgetSettingsDataContext.Provider value={data([])}>
        <TimetableWidgetSettingsForm widget={widgetOf("timetable.view")} draft={{ timetableId: "tt-1" }} update={update} />
      </WidgetSettingsDataContext.Provider>,
    );
    expect(screen.getByRole("option", { name: "Kein Stundenplan" })).toBeTruthy();
    fireEvent.change(input("widget-setting-timetable-id"), { target: { value: "" } });
    expect(update).toHaveBeenLastCalledWith({ timetableId: null });
  });
});
