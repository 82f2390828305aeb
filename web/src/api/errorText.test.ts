// Every failure a page can meet becomes a German sentence: the texts of the
// codes, the refused field of a validation refusal, a sentence for a core
// that cannot be reached, and the core's own message only as a last resort.
import { describe, expect, it } from "vitest";
import type * as z from "zod";
import { FamilySetupInput, RoutineTemplateInput, TaskInput, TimetableEntryInput, WebuntisConfig } from "../contract/index.js";
import { createCoreClient } from "./client.js";
import { decodeApiError, plainStatusError } from "./errors.js";
import { BAD_REPLY_TEXT, errorText, type ErrorTextOptions, INVALID_INPUT_TEXT, inputProblem, TIMEOUT_TEXT, UNREACHABLE_TEXT } from "./errorText.js";
import { recordingFetch } from "./testing/recordingFetch.js";

/** The core's error reply, decoded as the client decodes it. */
function reply(status: number, error: unknown) {
  return decodeApiError(status, JSON.stringify({ error }));
}

/** A validation refusal in the core's shape: one `{path, message}` per issue of the checker. */
function refusal(schema: z.ZodType, value: unknown) {
  const result = schema.safeParse(value);
  if (result.success) throw new Error("the fixture must be refused");
  const details = result.error.issues.map((issue) => ({ path: issue.path.join("."), message: issue.message }));
  return reply(400, { code: "VALIDATION_ERROR", message: "Request validation failed", details });
}

/** The contract checker's own error for a draft. */
function checkerError(schema: z.ZodType, value: unknown) {
  const result = schema.safeParse(value);
  if (result.success) throw new Error("the fixture must be refused");
  return result.error;
}

const lesson = { weekday: "MONDAY", startTime: "08:00", endTime: "08:45" };

describe("the German sentence for a failure", () => {
  it.each<[string, unknown, string, ErrorTextOptions?]>([
    // Codes of the core, as code or as a word of the message
    ["wrong shutdown PIN", reply(403, { code: "RUNTIME_SHUTDOWN_PIN_INVALID", message: "RUNTIME_SHUTDOWN_PIN_INVALID" }), "PIN falsch."],
    [
      "no supervisor, the code inside a sentence",
      reply(503, { code: "HTTP_503", message: "RUNTIME_SUPERVISOR_NOT_AVAILABLE: the core does not run under the supervisor" }),
      "Die Anwendung läuft nicht unter dem Supervisor.",
    ],
    [
      "a code named only in the message wins over the generic code",
      reply(403, { code: "FORBIDDEN", message: "RUNTIME_SHUTDOWN_PERMISSION_REQUIRED" }),
      "Dieses Elternkonto darf die Anwendung nicht beenden.",
    ],
    ["an ended session", reply(401, { code: "UNAUTHORIZED", message: "The session has ended" }), "Die Anmeldung ist abgelaufen. Bitte erneut anmelden."],
    ["a 401 without a record", decodeApiError(401, ""), "Die Anmeldung ist abgelaufen. Bitte erneut anmelden."],
    ["a missing right", reply(403, { code: "FORBIDDEN", message: "Missing permission to grant or revoke: admin" }), "Dafür fehlt die Berechtigung."],
    [
      "something gone",
      reply(404, { code: "NOT_FOUND", message: "Passkey not found" }),
      "Der Eintrag wurde nicht gefunden. Vielleicht wurde er inzwischen gelöscht.",
    ],
    ["a body too large", reply(413, { code: "PAYLOAD_TOO_LARGE", message: "The request body is too large" }), "Die Eingabe ist zu groß, um sie zu speichern."],
    ["football quota", reply(429, { code: "FOOTBALL_QUOTA_EXHAUSTED", message: "The daily API quota is used up" }), "API-Kontingent für heute ist aufgebraucht."],
    [
      "a taken name, in the page's own words",
      reply(409, { code: "INTEGRATION_NAME_TAKEN", message: "INTEGRATION_NAME_TAKEN" }),
      "Dieser Name ist für WebUntis bereits vergeben - bitte einen anderen wählen.",
      { texts: { INTEGRATION_NAME_TAKEN: "Dieser Name ist für WebUntis bereits vergeben - bitte einen anderen wählen." } },
    ],
    [
      "an unknown conflict",
      reply(409, { code: "SOMETHING_NEW", message: "Something changed" }),
      "Die Änderung passt nicht zum aktuellen Stand. Bitte neu laden und erneut versuchen.",
    ],
    ["a page's own code in a plain error", new Error("PARENT_SESSION_MISSING"), "Bitte zuerst als Elternteil anmelden."],
    ["a message that is the bare code", reply(403, { code: "HTTP_403", message: "FORBIDDEN" }), "Dafür fehlt die Berechtigung."],

    // Validation refusals of the core: the field it names
    ["a blank family name", refusal(FamilySetupInput, { familyName: "  ", parentDisplayName: "Anna", parentPin: "1234" }), "Bitte „Familienname“ ausfüllen."],
    ["a 161-character task title", refusal(TaskInput, { title: "t".repeat(161), assigneeId: "u1" }), "„Titel“ darf höchstens 160 Zeichen lang sein."],
    ["a cleared routine time", refusal(RoutineTemplateInput, { title: "Morgen", visibleFromTime: "" }), "„Sichtbar ab“ hat nicht das richtige Format."],
    ["a 5-character mobile key", refusal(WebuntisConfig, { name: "S", schoolUrl: "x.de", school: "s", username: "u", mobileKey: "12345" }), "„Mobile-Schlüssel“ muss mindestens 8 Zeichen lang sein."],
    ["a lesson without a day", refusal(TimetableEntryInput, { startTime: "08:00", endTime: "08:45", subject: "Mathe" }), "Bitte „Wochentag“ angeben."],
    ["a required field left out", refusal(FamilySetupInput, { familyName: "Berg", parentPin: "1234" }), "Bitte „Name“ angeben."],
    [
      "a nested field with its page label",
      reply(400, { code: "VALIDATION_ERROR", message: "Request validation failed", details: [{ path: "config.name", message: "Too big: expected string to have <=80 characters" }] }),
      "„Name der Verbindung“ darf höchstens 80 Zeichen lang sein.",
      { fields: { name: "Name der Verbindung" } },
    ],
    [
      "a refusal whose message is a code",
      reply(400, { code: "VALIDATION_ERROR", message: "Request validation failed", details: [{ path: "schoolNumber", message: "PCA_KANTINE_SCHOOL_NUMBER_OR_PORTAL_URL_REQUIRED" }] }),
      "Schul-Nr. oder Portal-URL wird benötigt.",
    ],
    ["a refusal without details", reply(400, { code: "VALIDATION_ERROR", message: "endAt lies before startAt" }), INVALID_INPUT_TEXT],

    // The contract checker's refusals in the page
    ["a 121-character subject", checkerError(TimetableEntryInput, { ...lesson, subject: "s".repeat(121) }), "„Fach“ darf höchstens 120 Zeichen lang sein."],
    ["a task for nobody", checkerError(TaskInput, { title: "Müll" }), "Bitte mindestens eine Person auswählen."],

    // A core that cannot be reached
    ["Chromium's failed fetch", new TypeError("Failed to fetch"), UNREACHABLE_TEXT],
    ["WebKit's failed fetch", new TypeError("Load failed"), UNREACHABLE_TEXT],
    ["Firefox's failed fetch", new TypeError("NetworkError when attempting to fetch resource."), UNREACHABLE_TEXT],
    ["an aborted request", new DOMException("The operation was aborted.", "AbortError"), TIMEOUT_TEXT],
    ["a timed-out request", new DOMException("signal timed out", "TimeoutError"), TIMEOUT_TEXT],
    ["a gateway time-out of a plain request", plainStatusError(504), UNREACHABLE_TEXT],
    ["a gateway time-out without a record", decodeApiError(504, "<html>Gateway Timeout</html>"), UNREACHABLE_TEXT],
    [
      "a service behind the core failing: the core itself answered",
      reply(502, { code: "UPSTREAM", message: "Dienst nicht erreichbar" }),
      "Der Core konnte die Anfrage nicht bearbeiten. Bitte später erneut versuchen.",
    ],
    ["the core failing inside", reply(500, { code: "INTERNAL_ERROR", message: "The core failed to answer the request" }), "Der Core konnte die Anfrage nicht bearbeiten. Bitte später erneut versuchen."],

    // The browser's own refusals
    ["a passkey ceremony the user aborted", new DOMException("The operation either timed out or was not allowed.", "NotAllowedError"), "Passkey wurde abgebrochen oder nicht bestätigt."],

    // Replies that are not what the contract promises
    ["a hand-checked reply of the wrong shape", new Error("TOVENA_BACKUPS_INVALID"), BAD_REPLY_TEXT],
    ["a body that is not JSON", new SyntaxError("Unexpected token < in JSON at position 0"), BAD_REPLY_TEXT],

    // The message itself only when nothing better is known
    ["an unknown status with a message", reply(418, { code: "TEAPOT", message: "I am a teapot" }), "I am a teapot"],
    ["a library's own message", new Error("Widget export FooWidget not found"), "Widget export FooWidget not found"],
    ["an error without a message", new Error(""), "Aktion fehlgeschlagen."],
    ["an error without a message and the page's fallback", new Error(""), "Speichern fehlgeschlagen.", { fallback: "Speichern fehlgeschlagen." }],
    ["a thrown text", "Bridge not available", "Bridge not available"],
    ["a rejection with a record and its message", { message: "runtime.json fehlt" }, "runtime.json fehlt"],
    ["a rejection with a record and a known code as message", { message: "FORBIDDEN" }, "Dafür fehlt die Berechtigung."],
    ["a rejection with a record without text", { code: 5, detail: { path: "/x" } }, "Aktion fehlgeschlagen."],
    ["nothing at all", undefined, "Aktion fehlgeschlagen."],
  ])("%s", (_name, error, expected, options) => {
    expect(errorText(error, options)).toBe(expected);
  });

  it("tells a reply the contract refused from a refused input", async () => {
    const client = createCoreClient({
      baseUrl: "http://core.test/api/v1",
      fetchImpl: recordingFetch({ body: { data: [{ id: "p1" }], meta: { count: 1 } } }).fetchImpl,
    });
    const failure = await client.listCalendars().catch((error: unknown) => error);
    expect(errorText(failure)).toBe(BAD_REPLY_TEXT);
  });
});

describe("checking a draft against the contract before sending", () => {
  it.each<[string, z.ZodType, unknown, string | null]>([
    ["a blank family name", FamilySetupInput, { familyName: " ", parentDisplayName: "Anna", parentPin: "1234" }, "Bitte „Familienname“ ausfüllen."],
    ["a 161-character task title", TaskInput, { title: "t".repeat(161), assigneeId: "u1" }, "„Titel“ darf höchstens 160 Zeichen lang sein."],
    ["a 160-character task title", TaskInput, { title: "t".repeat(160), assigneeId: "u1" }, null],
    ["a 121-character subject", TimetableEntryInput, { ...lesson, subject: "s".repeat(121) }, "„Fach“ darf höchstens 120 Zeichen lang sein."],
    ["a 5-character mobile key", WebuntisConfig, { name: "S", schoolUrl: "x.de", school: "s", username: "u", mobileKey: "12345" }, "„Mobile-Schlüssel“ muss mindestens 8 Zeichen lang sein."],
    ["a routine time cleared to nothing", RoutineTemplateInput, { visibleUntilTime: "" }, "Bitte „Sichtbar bis“ angeben."],
    ["a routine time typed wrong", RoutineTemplateInput, { visibleUntilTime: "7 Uhr" }, "„Sichtbar bis“ hat nicht das richtige Format."],
  ])("%s", (_name, schema, value, expected) => {
    expect(inputProblem(schema, value)).toBe(expected);
  });
});
