// Rules of the stand-in core's own making: the family's local time, when a
// routine shows, what an event's days are, and the timetable CSV.
import { describe, expect, it } from "vitest";

import type { RoutineInstance } from "../src/contract.ts";
import { familyDashboard } from "../src/domain/dashboards.ts";
import { isCalendarDate } from "../src/http/checks.ts";
import { visibility } from "../src/domain/routines.ts";
import { parseTimetableCsv, timetableCsv } from "../src/domain/timetableCsv.ts";
import { demoFamily } from "../src/seed/demoFamily.ts";
import { addDays, localDate, zonedInstant } from "../src/time.ts";

const ZONE = "Europe/Berlin";

describe("local time", () => {
  it.each([
    ["2026-01-15", "12:00", "2026-01-15T11:00:00.000Z"],
    ["2026-07-15", "12:00", "2026-07-15T10:00:00.000Z"],
    ["2026-03-29", "01:30", "2026-03-29T00:30:00.000Z"],
    ["2026-03-29", "03:30", "2026-03-29T01:30:00.000Z"],
    ["2026-10-25", "00:00", "2026-10-24T22:00:00.000Z"],
  ])("%s %s in Berlin is %s", (date, time, instant) => {
    expect(zonedInstant(date, time, ZONE).toISOString()).toBe(instant);
  });
});

describe("calendar dates", () => {
  it.each([
    ["2028-02-29", true],
    ["2000-02-29", true],
    ["2100-02-29", false],
    ["2026-02-29", false],
    ["2026-04-30", true],
    ["2026-04-31", false],
    ["2026-12-31", true],
    ["2026-00-10", false],
    ["2026-01-00", false],
    ["2026-99-99", false],
    ["2026-1-01", false],
  ])("%s is a calendar date: %s", (text, expected) => {
    expect(isCalendarDate(text)).toBe(expected);
  });
});

describe("routine visibility", () => {
  const routine = {
    scheduledFor: zonedInstant("2026-05-04", "00:00", ZONE).toISOString(),
    visibleFromTime: "06:00",
    visibleUntilTime: "08:30",
    status: "OPEN",
  } as RoutineInstance;
  it.each([
    ["2026-05-04", "05:59", "OPEN", "hidden"],
    ["2026-05-04", "06:00", "OPEN", "active"],
    ["2026-05-04", "08:31", "OPEN", "overdue"],
    ["2026-05-04", "08:31", "COMPLETED", "active"],
    ["2026-05-03", "23:00", "OPEN", "hidden"],
    ["2026-05-05", "07:00", "IN_PROGRESS", "overdue"],
  ])("on %s at %s, %s, it is %s", (date, time, status, expected) => {
    expect(visibility({ ...routine, status: status as RoutineInstance["status"] }, zonedInstant(date, time, ZONE), ZONE)).toBe(expected);
  });
});

describe("events of a day", () => {
  it("shows an all-day event on its day only, not on the day its end falls on", () => {
    const seeded = new Date();
    const state = demoFamily(seeded);
    const titles = (days: number) => {
      const now = zonedInstant(addDays(localDate(seeded, ZONE), days), "12:00", ZONE);
      return familyDashboard(state, now, ZONE).eventsToday.map((event) => event.title);
    };
    expect(titles(2)).toContain("Oma und Opa besuchen");
    expect(titles(3)).not.toContain("Oma und Opa besuchen");
  });
});

describe("timetable CSV", () => {
  it("reads lessons and breaks, with or without the column line, comma or semicolon", () => {
    const withHeader = parseTimetableCsv("weekday,period,start_time,end_time,subject,room,teacher,note\nMONDAY,1,08:00,08:45,Mathe,A12,Frau Müller,\nMONDAY,,09:35,09:55,Pause,,,\n");
    const german = parseTimetableCsv("Montag;1;08:00;08:45;Mathe;A12;Frau Müller;\nMo;;09:35;09:55;Pause;;;");
    for (const preview of [withHeader, german]) {
      expect(preview.errors).toEqual([]);
      expect(preview.entries.map((e) => [e.entryType, e.weekday, e.periodNumber, e.subject])).toEqual([
        ["LESSON", "MONDAY", 1, "Mathe"],
        ["BREAK", "MONDAY", null, "Pause"],
      ]);
      expect(preview.summary).toEqual({ entryCount: 2, dayCount: 1, subjectCount: 1 });
    }
  });

  it.each([
    ["Funday,1,08:00,08:45,Mathe", 'Zeile 1: unbekannter Wochentag „Funday“'],
    ["MONDAY,0,08:00,08:45,Mathe", 'Zeile 1: Stunde „0“ ist keine Zahl ab 1'],
    ["MONDAY,1,25:99,08:45,Mathe", "Zeile 1: Uhrzeit „25:99“ ist ungültig (erlaubt sind H:MM, HH:MM und HH:MM:SS)"],
    ["MONDAY,1,,,Mathe", "Zeile 1: eine Stunde braucht Beginn und Ende"],
    ["MONDAY,1,08:00,08:45,", "Zeile 1: das Fach fehlt"],
    ["", "Der CSV-Text enthält keine Einträge."],
  ])("reports %j", (csv, error) => {
    expect(parseTimetableCsv(csv).errors).toEqual([error]);
  });

  it("warns about a second entry for the same period", () => {
    const preview = parseTimetableCsv("MONDAY,1,08:00,08:45,Mathe\nMONDAY,1,08:00,08:45,Deutsch\n");
    expect(preview.warnings).toEqual(["Zeile 2: ein zweiter Eintrag für MONDAY 1"]);
  });

  it("reads back what it writes, quotes included", () => {
    const state = demoFamily();
    const entries = state.timetableEntries.filter((entry) => entry.timetableVersionId === "tt-ben-v1");
    entries[0] = { ...entries[0], note: 'Heft "blau", Seite 3' };
    const preview = parseTimetableCsv(timetableCsv(entries));
    expect(preview.errors).toEqual([]);
    // The same grid: every entry comes back in its row, the file being written in row order.
    const days = ["MONDAY", "TUESDAY", "WEDNESDAY", "THURSDAY", "FRIDAY", "SATURDAY"];
    const byRow = <T extends { position: number; weekday?: string | null }>(list: T[]) =>
      [...list].sort((a, b) => a.position - b.position || days.indexOf(a.weekday ?? "") - days.indexOf(b.weekday ?? ""));
    expect(byRow(preview.entries)).toEqual(byRow(entries.map(({ id, timetableVersionId, ...entry }) => entry)));
  });

  it.each([
    ["commas", "weekday,period,start_time,end_time,subject,room,teacher,note\nMONDAY,1,08:00,08:45,Mathe,,,\nTUESDAY,1,08:00,08:45,Deutsch,,,\n"],
    ["semicolons and quotes", 'weekday;period;start_time;end_time;subject;room;teacher;note\nMontag;1;08:00;08:45;"Mathe; Geometrie";;;\nDienstag;1;08:00;08:45;Deutsch;;;\n'],
  ])("gives lessons of one period on different days one row (%s)", (_name, csv) => {
    const preview = parseTimetableCsv(csv);
    expect(preview.errors).toEqual([]);
    expect(preview.entries.map((entry) => [entry.weekday, entry.position])).toEqual([["MONDAY", 0], ["TUESDAY", 0]]);
    expect(preview.summary).toEqual({ entryCount: 2, dayCount: 2, subjectCount: 2 });
  });

  it("orders rows by start time, keeps a break after the lesson it follows and reports an unknown weekday", () => {
    const preview = parseTimetableCsv(
      "weekday,period,start_time,end_time,subject\nMONDAY,2,08:50,09:35,B\nMONDAY,,,,Pause\nTUESDAY,1,08:00,08:45,A\nfunday,1,08:00,08:45,X\n",
    );
    expect(preview.entries.map((entry) => [entry.subject, entry.position])).toEqual([["B", 1], ["Pause", 2], ["A", 0]]);
    expect(preview.errors).toEqual(['Zeile 5: unbekannter Wochentag „funday“']);
  });
});
