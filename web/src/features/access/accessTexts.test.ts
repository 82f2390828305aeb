import { describe, expect, it } from "vitest";
import { FaceIdentity } from "../../contract";
import {
  checkedThreshold,
  deviceText,
  expiryText,
  faceSummary,
  passkeyDates,
  passkeyFailure,
  poseText,
  rejectionHint,
  transportsText,
} from "./accessTexts";

const identity = (id: string, active: boolean, matchThreshold: number, templateCount: number) =>
  FaceIdentity.parse({
    id,
    familyId: "fam",
    userId: "user-ben",
    modelVersion: `model-${id}`,
    matchThreshold,
    templateCount,
    active,
    createdAt: "2026-03-29T08:00:00Z",
    updatedAt: "2026-03-29T08:00:00Z",
  });

describe("profile access texts", () => {
  it.each([
    ["face_count_not_one", "Bitte nur eine Person vor die Kamera."],
    ["face_quality_rejected", "Mehr Licht, näher an die Kamera, ruhig halten."],
    ["face_too_small", "Bitte näher an die Kamera."],
    ["face_too_dark", "Bitte mehr Licht aufs Gesicht."],
    ["face_too_blurry", "Bitte Kopf ruhig halten."],
    ["empty_face_crop", "Bitte Gesicht mittig vor die Kamera."],
    ["model_version_mismatch", "Vision Modell passt nicht zur Session."],
    ["camera_gone", "camera_gone"],
    ["toString", "toString"],
    [null, "-"],
  ])("rejection %j reads %j", (reason, text) => {
    expect(rejectionHint(reason)).toBe(text);
  });

  it.each([
    ["FRONTAL", "Geradeaus"],
    ["LEFT", "Leicht links"],
    ["RIGHT", "Leicht rechts"],
    [null, "-"],
  ])("pose %j reads %j", (pose, text) => {
    expect(poseText(pose)).toBe(text);
  });

  it("shows the expiry as local hour and minute, across the DST change", () => {
    expect(expiryText("2026-03-29T00:05:00Z")).toBe("01:05");
    expect(expiryText("2026-03-29T01:05:00Z")).toBe("03:05");
  });

  it("sums the active identities and shows the first one's threshold with four decimals", () => {
    const summary = faceSummary([identity("a", false, 0.7, 9), identity("b", true, 0.5, 5), identity("c", true, 0.61, 3)]);
    expect(summary).toMatchObject({ configured: true, count: 2, templates: 8, threshold: "0.5000", model: "model-b" });
    expect(faceSummary([identity("a", false, 0.7, 9)])).toMatchObject({ configured: false, count: 0, templates: 0, threshold: "-", model: "-" });
  });

  it.each([
    ["0.3", null],
    ["0.35", 0.35],
    ["0.5", 0.5],
    ["0.92", 0.92],
    ["0.93", null],
    ["", null],
    ["abc", null],
  ])("threshold %j is %j", (text, value) => {
    expect(checkedThreshold(text)).toBe(value);
  });

  it.each<[string | null, boolean, string]>([
    ["multiDevice", true, "Synchronisiert"],
    ["multiDevice", false, "Multi-Device"],
    ["singleDevice", true, "Dieses Gerät"],
    [null, true, "Backup"],
    [null, false, "Credential"],
  ])("device %j backed up %s reads %j", (deviceType, backedUp, text) => {
    expect(deviceText({ deviceType: deviceType as "multiDevice" | "singleDevice" | null, backedUp })).toBe(text);
  });

  it.each<[string[], string]>([
    [[], "Transport unbekannt"],
    [["hybrid", "usb"], "Smartphone, USB"],
    [["internal"], "Plattform"],
  ])("transports %j read %j", (transports, text) => {
    expect(transportsText(transports)).toBe(text);
  });

  it("names the dates of a passkey", () => {
    expect(passkeyDates({ createdAt: "2026-01-02T10:00:00Z", lastUsedAt: null })).toBe("Erstellt 2.1.2026");
    expect(passkeyDates({ createdAt: "2026-01-02T10:00:00Z", lastUsedAt: "2026-02-03T10:00:00Z" })).toBe("Erstellt 2.1.2026 · Zuletzt 3.2.2026");
  });

  it("takes a failure's message, or a general text for a thrown non-error", () => {
    expect(passkeyFailure(new Error("Passkey verification failed"))).toBe("Passkey verification failed");
    expect(passkeyFailure("nope")).toBe("Aktion fehlgeschlagen.");
  });
});
