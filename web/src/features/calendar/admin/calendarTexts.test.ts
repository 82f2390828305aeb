import { describe, expect, it } from "vitest";
import { needsReconnect, removalQuestion, syncErrorText, syncText } from "./calendarTexts";

describe("calendar texts", () => {
  it.each([
    ["SYNCED", "Synchronisiert"],
    ["PENDING_CREATE", "Änderungen ausstehend"],
    ["PENDING_UPDATE", "Änderungen ausstehend"],
    ["PENDING_DELETE", "Änderungen ausstehend"],
    ["CONFLICT", "Konflikt"],
    ["ERROR", "Fehler"],
    ["SOMETHING_NEW", "Fehler"],
  ])("%s reads %s", (status, text) => {
    expect(syncText(status)).toBe(text);
  });

  it.each([
    [{ category: "NETWORK", message: "Zeitüberschreitung", at: "2026-01-15T09:30:00.000Z" }, "Sync-Fehler (NETWORK) am 15.1.2026, 10:30:00: Zeitüberschreitung"],
    [{ category: "AUTH_ERROR", message: null, at: "2026-07-15T09:30:00.000Z" }, "Sync-Fehler (AUTH_ERROR) am 15.7.2026, 11:30:00"],
  ])("sync error %j", (error, text) => {
    expect(syncErrorText(error)).toBe(text);
  });

  it.each([
    [{ accountStatus: "AUTH_REQUIRED" as const, lastSyncError: null }, true],
    [{ accountStatus: "CONNECTED" as const, lastSyncError: { category: "AUTH_ERROR", message: null, at: "" } }, true],
    [{ accountStatus: "CONNECTED" as const, lastSyncError: { category: "NETWORK", message: null, at: "" } }, false],
    [{ accountStatus: null, lastSyncError: null }, false],
  ])("needs a new sign-in: %j", (calendar, expected) => {
    expect(needsReconnect(calendar)).toBe(expected);
  });

  it("the removal question names Google only for a Google calendar", () => {
    expect(removalQuestion({ name: "Arbeit", provider: "GOOGLE" })).toBe("Arbeit wird aus Tovena entfernt. Die Termine bleiben in Google unverändert erhalten.");
    expect(removalQuestion({ name: "Familie", provider: "LOCAL" })).toBe("Familie wird entfernt; bereits erfasste Termine werden ausgeblendet.");
  });
});
