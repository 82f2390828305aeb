// The texts of the connections list and of the form pages' outcomes.
import type { Integration } from "../../contract";

export function statusLabel(status: string): string {
  if (status === "OK") return "OK";
  if (status === "ERROR") return "Fehler";
  return "Ungeprüft";
}

export function detailLine(integration: Integration): string {
  switch (integration.type) {
    case "webuntis": {
      const base = `${integration.schoolUrl} · Kürzel ${integration.school} · Benutzer ${integration.username}`;
      return integration.className ? `${base} · Klasse ${integration.className}` : base;
    }
    case "lmscloud":
      return `${integration.portalUrl} · Benutzer ${integration.login}`;
    case "pca_kantine":
      return [
        integration.schoolNumber ? `Schul-Nr. ${integration.schoolNumber}` : null,
        integration.portalUrl ? `Portal ${integration.portalUrl}` : null,
        integration.clientId !== null ? `Client-ID ${integration.clientId}` : null,
        `Benutzer ${integration.username}`,
      ]
        .filter((part) => part !== null)
        .join(" · ");
  }
}

const shortDateTime = new Intl.DateTimeFormat("de-DE", { dateStyle: "short", timeStyle: "short" });

export function fetchLine(integration: Pick<Integration, "lastFetchedAt" | "widgetUsageCount">): string {
  let line = "Noch nie abgerufen.";
  if (integration.lastFetchedAt) {
    const time = Date.parse(integration.lastFetchedAt);
    line = `Zuletzt aktualisiert ${Number.isNaN(time) ? integration.lastFetchedAt : shortDateTime.format(time)}`;
  }
  return integration.widgetUsageCount > 0 ? `${line} · ${integration.widgetUsageCount} Widget(s) nutzen diese Verbindung` : line;
}

export function deletionMessage(integration: Pick<Integration, "name" | "widgetUsageCount">): string {
  if (integration.widgetUsageCount > 0) {
    return `${integration.name} wird von ${integration.widgetUsageCount} Widget(s) genutzt. Nach dem Löschen zeigt das Widget "Konfiguration erforderlich", bis eine neue Verbindung ausgewählt ist.`;
  }
  return `${integration.name} wird inklusive aller gespeicherten Zugangsdaten gelöscht.`;
}

/** What a form page shows of a test: green or red, a line, and for the canteen a few ordered meals. */
export interface TestOutcome {
  ok: boolean;
  text: string;
  items?: string[];
}

function isRecord(value: unknown): value is Record<string, unknown> {
  return typeof value === "object" && value !== null;
}

const errorOr = (error: unknown, fallback: string) => (typeof error === "string" && error !== "" ? error : fallback);

export function webuntisOutcome(result: unknown): TestOutcome {
  const fits = isRecord(result) && typeof result.ok === "boolean" && typeof result.personResolved === "boolean" && typeof result.lessonCount === "number";
  const r = fits ? result : { ok: false, personResolved: false, lessonCount: 0, error: "WEBUNTIS_UNEXPECTED_ERROR" };
  if (!r.ok) return { ok: false, text: `Verbindung fehlgeschlagen (${errorOr(r.error, "WEBUNTIS_UNEXPECTED_ERROR")}).` };
  const person = r.personResolved ? ", Person aufgelöst." : ", aber Stundenplan konnte keinem Benutzer/Klasse zugeordnet werden.";
  return { ok: true, text: `Verbindung passt, ${String(r.lessonCount)} Stunden in den nächsten Tagen${person}` };
}

export function lmscloudOutcome(result: unknown): TestOutcome | null {
  if (!isRecord(result) || typeof result.loanCount !== "number") return null;
  if (result.ok !== true) return { ok: false, text: `Verbindung fehlgeschlagen (${errorOr(result.error, "LMSCLOUD_UNEXPECTED_ERROR")}).` };
  return { ok: true, text: `Verbindung passt, ${result.loanCount} Ausleihe(n) gefunden.` };
}

const trimmed = (value: unknown) => (typeof value === "string" ? value.trim() : "");

export function pcaKantineOutcome(result: unknown): TestOutcome | null {
  if (!isRecord(result) || typeof result.orderedMealCount !== "number" || !Array.isArray(result.orderedMeals)) return null;
  if (result.ok !== true) return { ok: false, text: `Verbindung fehlgeschlagen (${errorOr(result.error, "PCA_KANTINE_UNEXPECTED_ERROR")}).` };
  const fullName = [trimmed(result.firstName), trimmed(result.lastName)].filter((part) => part !== "").join(" ");
  const account = fullName || trimmed(result.username);
  const items = (result.orderedMeals as Array<{ date: string; title: string; childName?: string | null }>)
    .slice(0, 3)
    .map((meal) => `${meal.date}: ${meal.title}${meal.childName ? ` (${meal.childName})` : ""}`);
  return { ok: true, text: `Erfolgreich verbunden${account ? ` mit ${account}` : ""}.`, items };
}
