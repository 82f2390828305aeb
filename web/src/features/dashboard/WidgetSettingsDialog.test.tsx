// @vitest-environment jsdom
import { act, cleanup, fireEvent, render, screen } from "@testing-library/react";
import { afterEach, describe, expect, it, vi } from "vitest";
import { Widget } from "../../contract";
import { sampleWidget } from "../../contract/testing/samples";
import type { WidgetSettingsData } from "./widgetFramework";
import { WidgetSettingsDialog } from "./WidgetSettingsDialog";

const data: WidgetSettingsData = { locations: [], calendars: [], timetables: [], users: [] };
const widgetWith = (title: string, hours: number) => Widget.parse({ ...sampleWidget("weather.today-hourly", { hours }), title });

afterEach(cleanup);

describe("widget settings dialog", () => {
  it("stays open with the typed title when the save fails, and closes after a save that went through", async () => {
    const onClose = vi.fn();
    const onSave = vi.fn().mockResolvedValueOnce(false).mockResolvedValueOnce(true);
    render(<WidgetSettingsDialog widget={widgetWith("Wetter", 12)} settingsData={data} onSave={onSave} onClose={onClose} />);
    fireEvent.change(screen.getByTestId("widget-settings-title-input"), { target: { value: "  Wetter Köln " } });
    await act(async () => fireEvent.click(screen.getByTestId("widget-settings-save-button")));
    expect(onSave).toHaveBeenLastCalledWith("Wetter Köln", expect.objectContaining({ hours: 12 }));
    expect(onClose).not.toHaveBeenCalled();
    expect((screen.getByTestId("widget-settings-title-input") as HTMLInputElement).value).toBe("  Wetter Köln ");
    await act(async () => fireEvent.click(screen.getByTestId("widget-settings-save-button")));
    expect(onClose).toHaveBeenCalledTimes(1);
  });

  it("shows the first failing rule and blocks saving", () => {
    // Stored before the rule tightened: the contract would refuse it, the dialog must still say why.
    const stale = { ...widgetWith("Wetter", 12), settings: { ...widgetWith("Wetter", 12).settings, hours: 30 } } as Widget;
    render(<WidgetSettingsDialog widget={stale} settingsData={data} onSave={vi.fn()} onClose={vi.fn()} />);
    expect(screen.getByTestId("widget-settings-error").textContent).toBe("Stunden müssen zwischen 3 und 24 liegen.");
    fireEvent.change(screen.getByTestId("widget-settings-title-input"), { target: { value: " " } });
    expect(screen.getByTestId("widget-settings-error").textContent).toBe("Bitte einen Namen eingeben.");
    expect((screen.getByTestId("widget-settings-save-button") as HTMLButtonElement).disabled).toBe(true);
  });

  it("keeps the draft when a refetch brings the same values in a new object, and resets it when they change", () => {
    const props = { settingsData: data, onSave: vi.fn(), onClose: vi.fn() };
    const { rerender } = render(<WidgetSettingsDialog widget={widgetWith("Wetter", 12)} {...props} />);
    const title = () => (screen.getByTestId("widget-settings-title-input") as HTMLInputElement).value;
    fireEvent.change(screen.getByTestId("widget-settings-title-input"), { target: { value: "Mein Wetter" } });
    rerender(<WidgetSettingsDialog widget={widgetWith("Wetter", 12)} {...props} />);
    expect(title()).toBe("Mein Wetter");
    rerender(<WidgetSettingsDialog widget={widgetWith("Wetter draußen", 12)} {...props} />);
    expect(title()).toBe("Wetter draußen");
  });
});
