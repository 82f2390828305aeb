// @vitest-environment jsdom
import { cleanup, fireEvent, render, screen } from "@testing-library/react";
import { afterEach, describe, expect, it, vi } from "vitest";
import { TimetableEntry } from "../../contract";
import { sampleTimetableEntry } from "../../contract/testing/samples";
import { TimetableGrid } from "./TimetableGrid";
import { EMPTY_ROW_MARKER } from "./timetableRows";

afterEach(cleanup);

const entry = (changes: Partial<TimetableEntry>) => TimetableEntry.parse({ ...sampleTimetableEntry(), ...changes });

const week = [
  entry({ id: "mo-0", weekday: "MONDAY", position: 0, subject: "Deutsch", room: "A12", teacher: "Frau Müller" }),
  entry({ id: "tu-0", weekday: "TUESDAY", position: 0, subject: "Mathe" }),
  entry({ id: "br", weekday: "MONDAY", position: 1, entryType: "BREAK", subject: "Pause", startTime: null, endTime: null, periodNumber: null }),
  entry({ id: "mo-2", weekday: "MONDAY", position: 2, periodNumber: 2, startTime: "09:05", endTime: "09:50", subject: "Kunst" }),
  entry({ id: "row-3", weekday: "MONDAY", position: 3, periodNumber: 3, startTime: "10:00", endTime: "10:45", subject: EMPTY_ROW_MARKER }),
];

describe("the timetable grid", () => {
  it("draws lessons, a numbered break with its neighbours' times, and a marker row with empty cells", () => {
    render(<TimetableGrid entries={week} highlightedWeekday="TUESDAY" />);
    expect(screen.getByTestId("timetable-cell-label-MONDAY-0").textContent).toBe("Deutsch");
    expect(screen.getByText("Frau Müller")).toBeTruthy();
    expect(screen.getByTestId("timetable-break-1").textContent).toBe("Pause08:45-09:05");
    expect(screen.getByText("1. Pause")).toBeTruthy();
    expect(screen.getByText("1. Std.")).toBeTruthy();
    expect(screen.getByText("3. Std.")).toBeTruthy();
    expect(screen.queryByTestId("timetable-cell-label-MONDAY-3")).toBeNull();
    expect(screen.queryByText("Samstag")).toBeNull();
    expect(screen.getByTestId("timetable-header-TUESDAY").className).toContain("ring-sky-400");
  });

  it("shows one weekday alone, or Saturday when asked", () => {
    const { rerender } = render(<TimetableGrid entries={week} onlyWeekday="TUESDAY" />);
    expect(screen.queryByTestId("timetable-header-MONDAY")).toBeNull();
    expect(screen.getByTestId("timetable-cell-label-TUESDAY-0")).toBeTruthy();
    rerender(<TimetableGrid entries={week} showSaturday />);
    expect(screen.getByTestId("timetable-header-SATURDAY")).toBeTruthy();
  });

  it("in the editor, every cell and row tool calls back", () => {
    const onCellClick = vi.fn();
    const onInsertRow = vi.fn();
    const onDeleteRow = vi.fn();
    const onRowTimeChange = vi.fn();
    render(
      <TimetableGrid entries={week} editable onCellClick={onCellClick} onInsertRow={onInsertRow} onDeleteRow={onDeleteRow} onRowTimeChange={onRowTimeChange} />,
    );
    fireEvent.click(screen.getByTestId("timetable-cell-WEDNESDAY-0"));
    expect(onCellClick).toHaveBeenCalledWith("WEDNESDAY", expect.objectContaining({ position: 0 }), null);
    expect(screen.getByTestId("timetable-cell-MONDAY-3").textContent).toBe("Eintragen");
    fireEvent.click(screen.getByTestId("timetable-row-insert-break-0"));
    expect(onInsertRow).toHaveBeenCalledWith(1, "BREAK");
    fireEvent.click(screen.getByTestId("timetable-row-delete-2"));
    expect(onDeleteRow).toHaveBeenCalledWith(expect.objectContaining({ position: 2 }), 2);
    fireEvent.change(screen.getByTestId("timetable-row-period-0"), { target: { value: "" } });
    expect(onRowTimeChange).toHaveBeenLastCalledWith(expect.objectContaining({ periodNumber: 1 }), expect.objectContaining({ periodNumber: null }));
    fireEvent.change(screen.getByTestId("timetable-row-start-0"), { target: { value: "07:55" } });
    expect(onRowTimeChange).toHaveBeenLastCalledWith(expect.anything(), expect.objectContaining({ startTime: "07:55" }));
  });

  it("offers the first row of an empty timetable in the editor", () => {
    const onInsertRow = vi.fn();
    render(<TimetableGrid entries={[]} editable onInsertRow={onInsertRow} />);
    fireEvent.click(screen.getByTestId("timetable-empty-add-button"));
    expect(onInsertRow).toHaveBeenCalledWith(0, "LESSON");
  });
});
