// What the profile access page says about faces, enrolments and passkeys.
import { errorText } from "../../api/errorText";
import type { FaceIdentity, Passkey } from "../../contract";

const REJECTION_HINTS: Record<string, string> = {
  face_count_not_one: "Bitte nur eine Person vor die Kamera.",
  face_quality_rejected: "Mehr Licht, näher an die Kamera, ruhig halten.",
  face_too_small: "Bitte näher an die Kamera.",
  face_too_dark: "Bitte mehr Licht aufs Gesicht.",
  face_too_blurry: "Bitte Kopf ruhig halten.",
  empty_face_crop: "Bitte Gesicht mittig vor die Kamera.",
  model_version_mismatch: "Vision Modell passt nicht zur Session.",
};

export function rejectionHint(reason: string | null): string {
  if (reason === null) return "-";
  return Object.hasOwn(REJECTION_HINTS, reason) ? REJECTION_HINTS[reason] : reason;
}

const POSES: Record<string, string> = { FRONTAL: "Geradeaus", LEFT: "Leicht links", RIGHT: "Leicht rechts" };

export function poseText(pose: string | null): string {
  return pose !== null && Object.hasOwn(POSES, pose) ? POSES[pose] : "-";
}

/** Hour and minute in the device's zone, two digits each. */
export function expiryText(expiresAt: string): string {
  const at = new Date(expiresAt);
  const two = (value: number) => String(value).padStart(2, "0");
  return `${two(at.getHours())}:${two(at.getMinutes())}`;
}

export interface FaceSummary {
  configured: boolean;
  count: number;
  templates: number;
  threshold: string;
  model: string;
  first: FaceIdentity | undefined;
}

export function faceSummary(identities: readonly FaceIdentity[]): FaceSummary {
  const active = identities.filter((identity) => identity.active);
  const first = active[0];
  return {
    configured: active.length > 0,
    count: active.length,
    templates: active.reduce((sum, identity) => sum + identity.templateCount, 0),
    threshold: first ? first.matchThreshold.toFixed(4) : "-",
    model: first ? first.modelVersion : "-",
    first,
  };
}

export const THRESHOLD_MIN = 0.35;
export const THRESHOLD_MAX = 0.92;

/** The typed threshold as a number inside the bounds, or null. */
export function checkedThreshold(text: string): number | null {
  if (text.trim() === "") return null;
  const value = Number(text);
  return Number.isFinite(value) && value >= THRESHOLD_MIN && value <= THRESHOLD_MAX ? value : null;
}

export function deviceText(passkey: Pick<Passkey, "deviceType" | "backedUp">): string {
  if (passkey.deviceType === "multiDevice") return passkey.backedUp ? "Synchronisiert" : "Multi-Device";
  if (passkey.deviceType === "singleDevice") return "Dieses Gerät";
  return passkey.backedUp ? "Backup" : "Credential";
}

const TRANSPORTS: Record<string, string> = { hybrid: "Smartphone", internal: "Plattform" };

export function transportsText(transports: readonly string[]): string {
  if (transports.length === 0) return "Transport unbekannt";
  return transports.map((transport) => (Object.hasOwn(TRANSPORTS, transport) ? TRANSPORTS[transport] : transport.toUpperCase())).join(", ");
}

export function passkeyDates(passkey: Pick<Passkey, "createdAt" | "lastUsedAt">): string {
  const date = (value: string) => new Date(value).toLocaleDateString("de-DE");
  const created = `Erstellt ${date(passkey.createdAt)}`;
  return passkey.lastUsedAt ? `${created} · Zuletzt ${date(passkey.lastUsedAt)}` : created;
}

/** The status line's text of a failed passkey action. */
export function passkeyFailure(error: unknown): string {
  const fallback = "Aktion fehlgeschlagen.";
  return error instanceof Error || error instanceof DOMException ? errorText(error, { fallback }) : fallback;
}
