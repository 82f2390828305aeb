// @vitest-environment jsdom
import { cleanup, fireEvent, render, screen } from "@testing-library/react";
import { useState } from "react";
import { afterEach, describe, expect, it } from "vitest";
import { DateField, DateTimeField, TimeField } from "./DateTimeFields";

afterEach(cleanup);

function Form({ initial = "", completeTime, dateOnly }: { initial?: string; completeTime?: string; dateOnly?: boolean }) {
  const [value, setValue] = useState(initial);
  return (
    <>
      <DateTimeField data-testid="field" value={value} onChange={setValue} completeTime={completeTime} dateOnly={dateOnly} />
      <output data-testid="value">{value}</output>
      <button onClick={() => setValue("2026-12-24T18:30")}>Heiligabend</button>
    </>
  );
}

const field = () => screen.getByTestId("field") as HTMLInputElement;
const value = () => screen.getByTestId("value").textContent;
const type = (text: string) => fireEvent.change(field(), { target: { value: text } });

describe("date and time fields", () => {
  it("show a stored value as day.month.year and 24 hours, and follow a value set from outside", () => {
    render(<Form initial="2026-12-18T15:00" />);
    expect(field().value).toBe("18.12.2026 15:00");
    fireEvent.click(screen.getByText("Heiligabend"));
    expect(field().value).toBe("24.12.2026 18:30");
  });

  it("read what is typed, and write it back the German way on leaving", () => {
    render(<Form />);
    type("2026-12-18T09:05");
    expect(value()).toBe("2026-12-18T09:05");
    fireEvent.blur(field());
    expect(field().value).toBe("18.12.2026 09:05");
  });

  it("complete a date typed alone with the named time", () => {
    render(<Form completeTime="23:59" />);
    type("20.12.2026");
    expect(value()).toBe("2026-12-20T23:59");
    fireEvent.blur(field());
    expect(field().value).toBe("20.12.2026 23:59");
    expect(screen.queryByRole("paragraph")).toBeNull();
  });

  it.each([
    ["20.12.2026", "Bitte auch die Uhrzeit angeben (TT.MM.JJJJ HH:MM)."],
    ["12/20/2026, 03:00 PM", "Bitte Datum und Uhrzeit als TT.MM.JJJJ HH:MM eingeben."],
  ])("hand %j on as typed and name the problem once the field is left", (typed, problem) => {
    render(<Form />);
    type(typed);
    expect(value()).toBe(typed);
    expect(screen.queryByText(problem)).toBeNull();
    fireEvent.blur(field());
    expect(screen.getByText(problem)).toBeTruthy();
    expect(field().getAttribute("aria-invalid")).toBe("true");
  });

  it("give an emptied field the empty value", () => {
    render(<Form initial="2026-12-18T15:00" />);
    type("  ");
    expect(value()).toBe("");
  });

  it.each([
    ["a date", DateField, "2027-01-17", "17.01.2027", "1.2.27", "2027-02-01"],
    ["a time", TimeField, "07:55", "07:55", "8.1", "8.1"],
    ["a time", TimeField, "07:55", "07:55", "815", "08:15"],
  ])("read and write %s", (_, Field, stored, shown, typed, read) => {
    let last = stored;
    render(<Field data-testid="field" value={stored} onChange={(next) => (last = next)} />);
    expect(field().value).toBe(shown);
    type(typed);
    expect(last).toBe(read);
  });

  it("show, read and ask for the day alone for an all-day event, keeping the time they hold", () => {
    render(<Form initial="2026-12-28T09:00" dateOnly />);
    expect(field().value).toBe("28.12.2026");
    expect(field().placeholder).toBe("TT.MM.JJJJ");
    type("29.12.2026");
    expect(value()).toBe("2026-12-29T09:00");
    type("10.13.2027");
    expect(value()).toBe("10.13.2027");
    fireEvent.blur(field());
    expect(screen.getByText("Bitte das Datum als TT.MM.JJJJ eingeben.")).toBeTruthy();
  });

  it("show what the form tells about the value under the field", () => {
    render(<DateTimeField data-testid="field" value="2026-03-29T02:30" onChange={() => undefined} note="verschoben" />);
    expect(screen.getByTestId("field-note").textContent).toBe("verschoben");
    expect(field().getAttribute("aria-describedby")).toBe(screen.getByTestId("field-note").id);
  });
});
