// @vitest-environment jsdom
import { cleanup, fireEvent, render, screen, within } from "@testing-library/react";
import { afterEach, beforeAll, describe, expect, it } from "vitest";
import { sampleRenderData } from "../../../contract/testing/samples";
import { widgetOf } from "../testing/widgetHarness";
import { WebuntisTimetableWidget } from "./WebuntisTimetableWidget";

beforeAll(() => {
  process.env.TZ = "Europe/Berlin";
});
afterEach(cleanup);

const base = sampleRenderData()["timetable.webuntis"];
const baseLesson = base.days[0].lessons[0];
const lesson = (id: number, date: string, start: number, changes: object = {}) => ({
  ...baseLesson,
  id,
  date,
  startMinutes: start,
  endMinutes: start + 45,
  change: null,
  ...changes,
});
const cancelled = { code: "cancelled", label: "Entfall", kind: "CANCELLED", info: "Lehrer krank" };

const days = [
  { date: "2024-03-04", weekday: "MONDAY", lessons: [lesson(1, "2024-03-04", 480), lesson(2, "2024-03-04", 530)] },
  { date: "2024-03-05", weekday: "TUESDAY", lessons: [lesson(3, "2024-03-05", 480, { change: cancelled, subject: "M", lessonNumber: 1 })] },
  { date: "2024-03-11", weekday: "MONDAY", lessons: [lesson(4, "2024-03-11", 480)] },
];

const webuntis = (settings: object = {}, changes: object = {}, status?: string) =>
  widgetOf("timetable.webuntis", { settings, status, renderData: { ...base, days, ...changes } });

describe("the WebUntis widget", () => {
  it("draws a cancelled lesson struck through and names the cancellation in its dialog", () => {
    render(<WebuntisTimetableWidget widget={webuntis()} />);
    const card = screen.getByTestId("webuntis-lesson-3");
    expect(card.getAttribute("data-change")).toBe("CANCELLED");
    expect(within(card).getByText("1. M").className).toContain("line-through");
    expect(card.textContent).toContain("08:00 - 08:45 · Lehrer krank");
    fireEvent.click(card);
    const dialog = screen.getByTestId("webuntis-lesson-detail");
    expect(document.getElementById(dialog.getAttribute("aria-labelledby")!)?.textContent).toBe("1. M");
    expect(dialog.textContent).toContain("08:00 - 08:45 Uhr, Dienstag, 05.03.");
    expect(dialog.textContent).toContain("Entfall - Lehrer krank");
    fireEvent.mouseDown(screen.getByTestId("webuntis-lesson-detail-backdrop"));
    expect(screen.queryByTestId("webuntis-lesson-detail")).toBeNull();
  });

  it("shows one week: the second Monday never joins the first", () => {
    render(<WebuntisTimetableWidget widget={webuntis()} />);
    const week = screen.getByTestId("webuntis-timetable-week");
    expect(week.textContent).toContain("Mo 04.03.");
    expect(week.textContent).not.toContain("11.03.");
    expect(screen.queryByTestId("webuntis-lesson-4")).toBeNull();
  });

  // Fetched on Friday 18 December 2026 for two weeks, school on Saturday 19th too.
  const fromFriday = ["2026-12-18", "2026-12-19", "2026-12-21", "2026-12-22", "2026-12-23", "2026-12-24", "2026-12-25", "2026-12-28"].map(
    (date, index) => ({
      date,
      weekday: (["FRIDAY", "SATURDAY", "MONDAY", "TUESDAY", "WEDNESDAY", "THURSDAY", "FRIDAY", "MONDAY"] as const)[index],
      lessons: [lesson(100 + index, date, 480)],
    }),
  );
  it.each([
    ["week grid", {}, "webuntis-timetable-week"],
    ["time grid", { separateTimes: true }, "webuntis-timetable-time-grid"],
  ])("the %s has one column per weekday, Monday to Saturday of the week shown", (_, settings, testId) => {
    render(<WebuntisTimetableWidget widget={webuntis(settings, { days: fromFriday })} />);
    const headers = within(screen.getByTestId(testId))
      .getAllByText(/^(Mo|Di|Mi|Do|Fr|Sa) \d\d\.\d\d\.$/)
      .map((header) => header.textContent);
    expect(headers).toEqual(["Mo 21.12.", "Di 22.12.", "Mi 23.12.", "Do 24.12.", "Fr 18.12.", "Sa 19.12."]);
    expect(screen.queryByTestId("webuntis-lesson-106")).toBeNull();
    expect(screen.queryByTestId("webuntis-lesson-107")).toBeNull();
  });

  it("draws a cancelled lesson plainly when changes are not highlighted, but its dialog still tells", () => {
    render(<WebuntisTimetableWidget widget={webuntis({ highlightChanges: false })} />);
    expect(screen.getByTestId("webuntis-lesson-3").getAttribute("data-change")).toBe("NONE");
    fireEvent.click(screen.getByTestId("webuntis-lesson-3"));
    expect(screen.getByTestId("webuntis-lesson-detail").textContent).toContain("Entfall");
    fireEvent.click(screen.getByTestId("webuntis-lesson-detail-done"));
    expect(screen.queryByTestId("webuntis-lesson-detail")).toBeNull();
  });

  it("lays the week out by start time with separate times", () => {
    render(<WebuntisTimetableWidget widget={webuntis({ separateTimes: true })} />);
    expect(screen.getByTestId("webuntis-time-header").textContent).toBe("Zeit");
    expect(screen.getByTestId("webuntis-time-480").textContent).toBe("08:00");
    expect(screen.getByTestId("webuntis-time-530").textContent).toBe("08:50");
    expect(screen.getByTestId("webuntis-break-1").textContent).toBe("Pause08:45 - 08:50");
    expect(screen.getByTestId("webuntis-time-cell-3")).toBeTruthy();
  });

  it("lists the days one below the other for today only", () => {
    render(<WebuntisTimetableWidget widget={webuntis({ view: "DAY" })} />);
    expect(screen.getByTestId("webuntis-timetable-vertical").textContent).toContain("Montag 11.03.");
  });

  it.each([
    [{}, "STALE", ["Daten veraltet", "Stand: 08:30"]],
    [{ connectionOk: false, lastFetchedAt: null }, "READY", ["WebUntis nicht erreichbar", "Stand: -"]],
  ])("marks old data: %o %s", (changes, status, texts) => {
    render(<WebuntisTimetableWidget widget={webuntis({}, changes, status)} />);
    for (const text of texts) expect(screen.getByTestId("webuntis-timetable-updated").textContent).toContain(text);
  });

  it.each([
    [{}, "UNAVAILABLE", "Stundenplan derzeit nicht verfügbar."],
    [{ view: "DAY" }, "READY", "Keine Stunden."],
    [{}, "READY", "Keine Stunden im Zeitraum."],
  ])("without days: %o %s", (settings, status, text) => {
    render(<WebuntisTimetableWidget widget={webuntis(settings, { days: [] }, status)} />);
    expect(screen.getByText(text)).toBeTruthy();
  });

  it("asks for a connection while none is set up", () => {
    render(<WebuntisTimetableWidget widget={widgetOf("timetable.webuntis", { renderData: null, status: "CONFIG_REQUIRED" })} />);
    expect(screen.getByText(/Bitte WebUntis-Verbindung unter Elternmodus/)).toBeTruthy();
  });
});
