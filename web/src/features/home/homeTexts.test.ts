import { describe, expect, it } from "vitest";
import { TovenaApiError } from "../../api/errors";
import { HealthReport } from "../../contract";
import { sampleHealthReport } from "../../contract/testing/samples";
import {
  connectivityText,
  isSetupPin,
  mayOpenAdmin,
  sortProfiles,
  startupFailureReason,
  statusRows,
} from "./homeTexts";
import { STARTUP_TIMEOUT } from "./homeRequests";

const report = HealthReport.parse(sampleHealthReport());

describe("home texts", () => {
  const answered = (health: HealthReport) => ({ kind: "success" as const, data: health, at: 1 });
  const failed = { kind: "failure" as const, at: 2 };
  const none = { kind: "none" as const };
  const withSync = (sync: Partial<HealthReport["sync"]>) => answered({ ...report, sync: { ...report.sync, ...sync } });

  it.each([
    ["no answer yet", none, "Core nicht erreichbar"],
    ["a failed request", failed, "Core nicht erreichbar"],
    ["offline", withSync({ connectivity: "OFFLINE" }), "Offline"],
    ["degraded", withSync({ connectivity: "DEGRADED" }), "Synchronisierung gestört"],
    ["pending", withSync({ connectivity: "ONLINE", pendingSyncCount: 2 }), "Synchronisierung ausstehend"],
    ["fine", withSync({ connectivity: "ONLINE", pendingSyncCount: 0 }), "Core verbunden"],
  ])("connectivity: %s", (_, state, expected) => {
    expect(connectivityText(state)).toBe(expected);
  });

  it.each([
    ["a failed request", failed, ["Nicht erreichbar", false], ["Unbekannt", false], ["Noch nicht verfügbar", false], ["Unbekannt", false]],
    ["no answer yet", none, ["Unbekannt", false], ["Unbekannt", false], ["Noch nicht verfügbar", false], ["Unbekannt", false]],
    ["an answer without vision", answered({ ...report, vision: undefined }), ["READY", true], ["OK", true], [expect.stringMatching(/^\d{2}\.\d{2}\., \d{2}:\d{2}$/), true], ["Vision nicht verbunden", false]],
  ])("status rows after %s: a green tick only on an answer that says so", (_, state, core, database, sync, camera) => {
    expect(statusRows(state).map((row) => [row.value, row.fine])).toEqual([core, database, sync, camera]);
  });

  it("reads an unreadable sync time as unknown", () => {
    expect(statusRows(answered({ ...report, timestamp: "kaputt" }))[2].value).toBe("Unbekannt");
  });

  it.each([
    [new Error(STARTUP_TIMEOUT), "http://127.0.0.1:4317/api/v1", "Der Core antwortet nicht innerhalb von 10 Sekunden. API: http://127.0.0.1:4317/api/v1. Port 4317 ist häufig von OpenTelemetry belegt; prüfe die .env-Portwerte."],
    [new Error("kaputt"), "http://127.0.0.1:5000/api/v1", "Grund: kaputt. API: http://127.0.0.1:5000/api/v1."],
    [new Error(""), "http://127.0.0.1:5000/api/v1", "Der Core ist nicht erreichbar. API: http://127.0.0.1:5000/api/v1."],
    [new TypeError("Failed to fetch"), "http://127.0.0.1:5000/api/v1", "Der Core ist nicht erreichbar. API: http://127.0.0.1:5000/api/v1."],
    [
      new TovenaApiError("The core is starting", 503, "STARTING"),
      "http://127.0.0.1:5000/api/v1",
      "Grund: Der Core startet gerade. Bitte gleich erneut versuchen. API: http://127.0.0.1:5000/api/v1.",
    ],
  ])("start failure %#", (error, base, expected) => {
    expect(startupFailureReason(error, base)).toBe(expected);
  });

  it("sorts names in German order, ignoring case and accents", () => {
    const names = ["ben", "Zoe", "Ärger", "Anna", "Émile", "Eva"].map((displayName) => ({ displayName }));
    expect(sortProfiles(names).map((p) => p.displayName)).toEqual(["Anna", "Ärger", "ben", "Émile", "Eva", "Zoe"]);
  });

  it.each([
    ["PARENT", ["admin"], true],
    ["PARENT", ["admin.sync"], true],
    ["PARENT", ["task.create"], true],
    ["PARENT", ["task.complete"], false],
    ["CHILD", ["admin"], false],
  ] as const)("admin button for %s with %j: %s", (role, permissions, expected) => {
    expect(mayOpenAdmin({ role, permissions: [...permissions] })).toBe(expected);
  });

  it.each([
    ["123", false],
    ["1234", true],
    ["12345678", true],
    ["123456789", false],
    ["12a4", false],
  ])("PIN %s is allowed: %s", (pin, expected) => {
    expect(isSetupPin(pin)).toBe(expected);
  });
});
