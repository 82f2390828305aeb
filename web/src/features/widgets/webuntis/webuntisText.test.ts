import { describe, expect, it } from "vitest";
import type { WebuntisLessonChange } from "../../../contract";
import { changeDetailText, changeLabel, dayMonthText, detailTimeText, lessonTitle, minutesText, showsChangeBadge } from "./webuntisText";

const change = (changes: Partial<WebuntisLessonChange>): WebuntisLessonChange => ({
  code: "",
  label: null,
  kind: "REPLACED",
  info: null,
  ...changes,
});

describe("WebUntis texts", () => {
  it.each([
    [0, "00:00"],
    [485, "08:05"],
    [1440, "24:00"],
  ])("%i minutes read %s", (minutes, text) => {
    expect(minutesText(minutes)).toBe(text);
  });

  it.each([
    ["2024-03-31", "31.03."],
    ["31.3.2024", "31.3.2024"],
    [null, ""],
  ])("date %s reads %s", (date, text) => {
    expect(dayMonthText(date)).toBe(text);
  });

  it.each([
    [{ lessonNumber: 3, subject: "Mathe", topic: "Brüche" }, "3. Mathe: Brüche"],
    [{ lessonNumber: null, subject: null, topic: null }, "Unterricht"],
  ])("title of %o", (lesson, title) => {
    expect(lessonTitle(lesson)).toBe(title);
  });

  it.each([
    ["2024-03-04", "08:00 - 08:45 Uhr, Montag, 04.03."],
    ["2024-03-31", "08:00 - 08:45 Uhr, Sonntag, 31.03."],
    ["morgen", "08:00 - 08:45 Uhr, morgen"],
  ])("detail time on %s", (date, text) => {
    expect(detailTimeText({ date, startMinutes: 480, endMinutes: 525 })).toBe(text);
  });

  it.each([
    [change({ label: "Vertretung", code: "subst" }), "Vertretung", true],
    [change({ code: "room" }), "room", true],
    [change({ kind: "REPLACED" }), "Wechsel", true],
    [change({ kind: "IRREGULAR" }), "Änderung", false],
    [change({ kind: "SHIFTED", label: "Verlegt" }), "Verlegt", false],
    [change({ kind: "CANCELLED", label: "ENTFALL" }), "ENTFALL", false],
    [change({ label: "Modified" }), "Modified", false],
  ])("label of %o is %s, badge %s", (given, label, badge) => {
    expect(changeLabel(given)).toBe(label);
    expect(showsChangeBadge(given)).toBe(badge);
  });

  it("names the change in the dialog with its info", () => {
    expect(changeDetailText(change({ kind: "CANCELLED", label: "Entfall", info: "Lehrer krank" }))).toBe("Entfall - Lehrer krank");
    expect(changeDetailText(change({ kind: "SHIFTED" }))).toBe("SHIFTED");
  });
});
