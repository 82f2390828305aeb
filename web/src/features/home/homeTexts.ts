// What the kiosk home says about the system: the connectivity line, the
// status rows, the reason of a failed start, and the order of the profiles.
import { errorText, TIMEOUT_TEXT, UNREACHABLE_TEXT } from "../../api/errorText";
import type { HealthReport, Profile, User } from "../../contract";
import type { LastAnswer } from "../../lib/lastAnswer";
import { STARTUP_TIMEOUT } from "./homeRequests";

/** The last answer of the health check: the status says what it said, not whether it is being asked. */
export type HealthState = LastAnswer<HealthReport>;

const reportOf = (health: HealthState): HealthReport | undefined => (health.kind === "success" ? health.data : undefined);

/** Without an answer (yet, or any more) the core counts as not reached. */
export function connectivityText(health: HealthState): string {
  const report = reportOf(health);
  if (!report) return "Core nicht erreichbar";
  if (report.sync.connectivity === "OFFLINE") return "Offline";
  if (report.sync.connectivity === "DEGRADED") return "Synchronisierung gestört";
  if (report.sync.pendingSyncCount > 0) return "Synchronisierung ausstehend";
  return "Core verbunden";
}

export function isOnline(health: HealthState): boolean {
  return reportOf(health)?.sync.connectivity === "ONLINE";
}

export interface StatusRow {
  label: string;
  value: string;
  fine: boolean;
}

function syncTime(timestamp: string | undefined): string {
  if (timestamp === undefined) return "Noch nicht verfügbar";
  const date = new Date(timestamp);
  if (Number.isNaN(date.getTime())) return "Unbekannt";
  return date.toLocaleString("de-DE", { day: "2-digit", month: "2-digit", hour: "2-digit", minute: "2-digit" });
}

/** The panel's rows; a row is fine only on an answer that says so. */
export function statusRows(health: HealthState): StatusRow[] {
  const failed = health.kind === "failure";
  const report = reportOf(health);
  const vision = report?.vision;
  const camera = !report
    ? "Unbekannt"
    : vision?.serviceConnected && vision.cameraConnected
      ? "Kamera verbunden"
      : vision?.serviceConnected
        ? "Vision verbunden, Kamera aus"
        : "Vision nicht verbunden";
  return [
    { label: "Core", value: failed ? "Nicht erreichbar" : (report?.status ?? "Unbekannt"), fine: report?.status === "READY" },
    { label: "Datenbank", value: report?.database.status ?? "Unbekannt", fine: report?.database.status === "OK" },
    { label: "Letzter Sync", value: syncTime(report?.timestamp), fine: report !== undefined },
    { label: "Kamera", value: camera, fine: vision?.cameraConnected === true },
  ];
}

export function startupFailureReason(error: unknown, apiBase: string): string {
  const hint = apiBase.includes(":4317/") ? " Port 4317 ist häufig von OpenTelemetry belegt; prüfe die .env-Portwerte." : "";
  const message = error instanceof Error ? error.message : "";
  if (message === STARTUP_TIMEOUT) return `Der Core antwortet nicht innerhalb von 10 Sekunden. API: ${apiBase}.${hint}`;
  const reason = message ? errorText(error) : UNREACHABLE_TEXT;
  // A core that never answered is told in the start card's own words.
  if (reason === UNREACHABLE_TEXT || reason === TIMEOUT_TEXT) return `Der Core ist nicht erreichbar. API: ${apiBase}.${hint}`;
  return `Grund: ${reason.replace(/\.$/, "")}. API: ${apiBase}.${hint}`;
}

const collator = new Intl.Collator("de-DE", { sensitivity: "base" });

/** German order that ignores case and accents, so "Ärger" stands with "Anna". */
export function sortProfiles<T extends Pick<Profile, "displayName">>(profiles: readonly T[]): T[] {
  return [...profiles].sort((a, b) => collator.compare(a.displayName, b.displayName));
}

/** The admin button is for parents who may administer something; a child never sees it. */
export function mayOpenAdmin(user: Pick<User, "role" | "permissions"> | undefined): boolean {
  if (!user || user.role !== "PARENT") return false;
  return user.permissions.some(
    (key) => key === "admin" || key.startsWith("admin.") || key === "profile.manage" || key === "task.create",
  );
}

/** The set-up form's PIN: four to eight digits. */
export function isSetupPin(pin: string): boolean {
  return /^\d{4,8}$/.test(pin);
}
