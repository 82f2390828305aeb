import { describe, expect, it } from "vitest";
import { agendaTimeLabel } from "./agendaLabels";

describe("agenda time labels", () => {
  it.each([
    ["one all-day day", { allDay: true, startAt: "2025-03-10T00:00:00.000Z", endAt: "2025-03-11T00:00:00.000Z" }, "Mo., 10.03."],
    ["three all-day days", { allDay: true, startAt: "2025-03-10T00:00:00.000Z", endAt: "2025-03-13T00:00:00.000Z" }, "Mo., 10.03. - Mi., 12.03."],
    ["all-day end not after the start", { allDay: true, startAt: "2025-03-10T00:00:00.000Z", endAt: "2025-03-10T00:00:00.000Z" }, "Mo., 10.03."],
    ["timed at 23:30 UTC in winter", { allDay: false, startAt: "2025-01-14T23:30:00.000Z", endAt: "2025-01-15T00:30:00.000Z" }, "Mi., 15.01., 00:30"],
    ["timed on the day the clocks go forward", { allDay: false, startAt: "2025-03-30T08:00:00.000Z", endAt: "2025-03-30T09:00:00.000Z" }, "So., 30.03., 10:00"],
  ])("%s", (_, event, label) => {
    expect(agendaTimeLabel(event)).toBe(label);
  });
});
