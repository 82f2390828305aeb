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
  it.each([
    ["a failed request", { failed: true, report }, "Core nicht erreichbar"],
    ["offline", { failed: false, report: { ...report, sync: { ...report.sync, connectivity: "OFFLINE" as const } } }, "Offline"],
    ["degraded", { failed: false, report: { ...report, sync: { ...report.sync, connectivity: "DEGRADED" as const } } }, "Synchronisierung gestört"],
    ["pending", { failed: false, report: { ...report, sync: { ...report.sync, connectivity: "ONLINE" as const, pendingSyncCount: 2 } } }, "Synchronisierung ausstehend"],
    ["fine", { failed: false, report: { ...report, sync: { ...report.sync, connectivity: "ONLINE" as const, pendingSyncCount: 0 } } }, "Core verbunden"],
  ])("connectivity: %s", (_, state, expected) => {
    expect(connectivityText(state)).toBe(expected);
  });

  it("reads the camera row from the vision part, and nothing when the core is gone", () => {
    const camera = (state: Parameters<typeof statusRows>[0]) => statusRows(state).find((row) => row.label === "Kamera")?.value;
    expect(camera({ failed: true, report: undefined })).toBe("Unbekannt");
    expect(camera({ failed: false, report: { ...report, vision: undefined } })).toBe("Vision nicht verbunden");
    expect(statusRows({ failed: false, report: { ...report, timestamp: "kaputt" } })[2].value).toBe("Unbekannt");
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
