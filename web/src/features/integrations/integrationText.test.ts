import { describe, expect, it } from "vitest";
import { PcaKantineConfig, WebuntisConfig, type Integration } from "../../contract";
import { TovenaApiError } from "../../api/errors";
import { connectionErrorText } from "./connectionErrors";
import { registryEntryForPath, registryEntryOf } from "./integrationRegistry";
import { deletionMessage, detailLine, fetchLine, lmscloudOutcome, pcaKantineOutcome, statusLabel, webuntisOutcome } from "./integrationText";
import { lmscloudInput } from "./LmscloudConnectionForm";
import { pcaKantineInput, portalAfterLookup } from "./PcaKantineConnectionForm";
import { webuntisInput } from "./WebuntisConnectionForm";

const common = { id: "i", name: "N", hasPassword: true, status: "OK", lastFetchedAt: null, lastError: null, widgetUsageCount: 0, createdAt: "", updatedAt: "" } as const;

describe("list texts", () => {
  it.each([
    [{ ...common, type: "webuntis", schoolUrl: "https://w.example", school: "gs", username: "ben", hasMobileKey: false, className: "3b" }, "https://w.example · Kürzel gs · Benutzer ben · Klasse 3b"],
    [{ ...common, type: "webuntis", schoolUrl: "https://w.example", school: "gs", username: "ben", hasMobileKey: false, className: null }, "https://w.example · Kürzel gs · Benutzer ben"],
    [{ ...common, type: "lmscloud", portalUrl: "https://b.example", login: "123" }, "https://b.example · Benutzer 123"],
    [{ ...common, type: "pca_kantine", schoolNumber: "4711", portalUrl: null, clientId: 12, username: "berger" }, "Schul-Nr. 4711 · Client-ID 12 · Benutzer berger"],
    [{ ...common, type: "pca_kantine", schoolNumber: null, portalUrl: "https://k.example", clientId: null, username: "b" }, "Portal https://k.example · Benutzer b"],
  ] as Array<[Integration, string]>)("detail of %j", (integration, line) => {
    expect(detailLine(integration)).toBe(line);
  });

  it.each([
    [{ lastFetchedAt: null, widgetUsageCount: 0 }, "Noch nie abgerufen."],
    [{ lastFetchedAt: "gestern", widgetUsageCount: 0 }, "Zuletzt aktualisiert gestern"],
    [{ lastFetchedAt: null, widgetUsageCount: 2 }, "Noch nie abgerufen. · 2 Widget(s) nutzen diese Verbindung"],
  ])("fetch line of %j", (integration, line) => {
    expect(fetchLine(integration)).toBe(line);
  });

  it("names the widgets that lose their connection", () => {
    expect(deletionMessage({ name: "Schule", widgetUsageCount: 2 })).toBe(
      'Schule wird von 2 Widget(s) genutzt. Nach dem Löschen zeigt das Widget "Konfiguration erforderlich", bis eine neue Verbindung ausgewählt ist.',
    );
    expect(deletionMessage({ name: "Schule", widgetUsageCount: 0 })).toBe("Schule wird inklusive aller gespeicherten Zugangsdaten gelöscht.");
    expect(["OK", "ERROR", "UNTESTED", "?"].map(statusLabel)).toEqual(["OK", "Fehler", "Ungeprüft", "Ungeprüft"]);
  });

  it("finds the form by the path's type segment; an unknown type shows as the first entry", () => {
    expect(registryEntryForPath("/parents/integrations/pca-kantine/new")?.type).toBe("pca_kantine");
    expect(registryEntryForPath("/parents/integrations/foo/new")).toBeUndefined();
    expect(registryEntryForPath("/parents/integrations/webuntisx/new")).toBeUndefined();
    expect(registryEntryOf("fax").type).toBe("webuntis");
  });
});

describe("test outcomes", () => {
  it.each([
    [{ ok: true, personResolved: true, lessonCount: 25, error: null }, true, "Verbindung passt, 25 Stunden in den nächsten Tagen, Person aufgelöst."],
    [{ ok: true, personResolved: false, lessonCount: 3, error: null }, true, "Verbindung passt, 3 Stunden in den nächsten Tagen, aber Stundenplan konnte keinem Benutzer/Klasse zugeordnet werden."],
    [{ ok: false, personResolved: false, lessonCount: 0, error: null }, false, "Verbindung fehlgeschlagen (WEBUNTIS_UNEXPECTED_ERROR)."],
    [{ ok: true, loanCount: 2, error: null }, false, "Verbindung fehlgeschlagen (WEBUNTIS_UNEXPECTED_ERROR)."],
  ])("WebUntis %j", (result, ok, text) => {
    expect(webuntisOutcome(result)).toEqual({ ok, text });
  });

  it.each([
    [{ ok: true, loanCount: 2, error: null }, { ok: true, text: "Verbindung passt, 2 Ausleihe(n) gefunden." }],
    [{ ok: false, loanCount: 0, error: "LMSCLOUD_LOGIN_FAILED" }, { ok: false, text: "Verbindung fehlgeschlagen (LMSCLOUD_LOGIN_FAILED)." }],
    [{ ok: false, loanCount: 0, error: null }, { ok: false, text: "Verbindung fehlgeschlagen (LMSCLOUD_UNEXPECTED_ERROR)." }],
    [{ ok: true, lessonCount: 2 }, null],
  ])("LMSCloud %j", (result, outcome) => {
    expect(lmscloudOutcome(result)).toEqual(outcome);
  });

  it("canteen: the account's name and the first three meals", () => {
    const meals = ["Nudeln", "Fisch", "Curry", "Eintopf"].map((title, i) => ({ date: `2026-12-1${i}`, title, childName: i === 0 ? "Ben" : null }));
    expect(pcaKantineOutcome({ ok: true, orderedMealCount: 4, orderedMeals: meals, firstName: " Anna ", lastName: "", username: "x", error: null })).toEqual({
      ok: true,
      text: "Erfolgreich verbunden mit Anna.",
      items: ["2026-12-10: Nudeln (Ben)", "2026-12-11: Fisch", "2026-12-12: Curry"],
    });
    expect(pcaKantineOutcome({ ok: true, orderedMealCount: 0, orderedMeals: [], username: " berger ", error: null })?.text).toBe("Erfolgreich verbunden mit berger.");
    expect(pcaKantineOutcome({ ok: true, orderedMealCount: 0, orderedMeals: [], error: null })?.text).toBe("Erfolgreich verbunden.");
    expect(pcaKantineOutcome({ ok: false, loanCount: 0 })).toBeNull();
  });
});

describe("form input", () => {
  const webuntis = { name: "GS", schoolUrl: "https://w", school: "gs", username: "ben", password: "", mobileKey: "", clearMobileKey: false };

  it.each([
    ["only a name change sends no secret", {}, {}],
    ["a password goes as typed", { password: " geheim " }, { password: " geheim " }],
    ["a key is trimmed", { mobileKey: " ABCDEFGH12 " }, { mobileKey: "ABCDEFGH12" }],
    ["removal only without a typed key", { clearMobileKey: true }, { clearMobileKey: true }],
    ["a typed key wins over removal", { clearMobileKey: true, mobileKey: "ABCDEFGH12" }, { mobileKey: "ABCDEFGH12" }],
  ])("WebUntis: %s", (_case, patch, secrets) => {
    expect(webuntisInput({ ...webuntis, ...patch })).toEqual({ name: "GS", schoolUrl: "https://w", school: "gs", username: "ben", ...secrets });
  });

  it("library and canteen send a password only when typed; the client id as a number", () => {
    expect(lmscloudInput({ name: "B", portalUrl: "https://b", login: "1", password: "" })).toEqual({ name: "B", portalUrl: "https://b", login: "1" });
    expect(pcaKantineInput({ name: "M", schoolNumber: "4711", portalUrl: "", clientId: "12", username: "u", password: "p" })).toEqual({
      name: "M",
      schoolNumber: "4711",
      portalUrl: "",
      clientId: 12,
      username: "u",
      password: "p",
    });
  });

  it.each([
    ["", "schule.example", "https://schule.example"],
    ["  ", null, "  "],
    ["https://eigen.example", "schule.example", "https://eigen.example"],
  ])("portal %j after a lookup with domain %j is %j", (typed, domain, portal) => {
    expect(portalAfterLookup(typed, domain)).toBe(portal);
  });
});

describe("error texts", () => {
  const texts = { INTEGRATION_NAME_TAKEN: "vergeben", PCA_KANTINE_SCHOOL_NUMBER_OR_PORTAL_URL_REQUIRED: "Schul-Nr. oder Portal-URL wird benötigt." };

  it.each([
    ["a code in the message", new Error("Conflict: INTEGRATION_NAME_TAKEN"), "vergeben"],
    ["a code as the core's code", new TovenaApiError("Name in use", 409, "INTEGRATION_NAME_TAKEN"), "vergeben"],
    ["another message", new Error("Netzwerk weg"), "Netzwerk weg"],
    ["no message at all", new Error(""), "Speichern fehlgeschlagen."],
  ])("%s", (_case, error, text) => {
    expect(connectionErrorText(error, texts)).toBe(text);
  });

  it("a failed input check names its first refused field in German, mapped where it names a code", () => {
    const blank = WebuntisConfig.safeParse({ name: "", schoolUrl: "x", school: "", username: "", mobileKey: "12345" });
    expect(connectionErrorText(blank.error, texts)).toBe("Bitte „Name der Verbindung“ ausfüllen.");
    const key = WebuntisConfig.safeParse({ name: "Schule", schoolUrl: "schule.example", school: "s", username: "u", mobileKey: "12345" });
    expect(connectionErrorText(key.error, texts)).toBe("„Mobile-Schlüssel“ muss mindestens 8 Zeichen lang sein.");
    const pca = PcaKantineConfig.safeParse({ name: "M", schoolNumber: " ", portalUrl: "", username: "u" });
    expect(connectionErrorText(pca.error, texts)).toBe("Schul-Nr. oder Portal-URL wird benötigt.");
  });
});
