// The one place where a failure becomes the German sentence the family reads.
// The core and the contract checker speak English and codes; a page shows
// what this module makes of them. The core's own message is the last resort,
// used only when nothing here knows the failure.
import * as z from "zod";
import { TovenaApiError } from "./errors.js";

/**
 * German texts for the codes of the core, of the client's own checks and of
 * the pages. A new code is one line here. A code counts when it is the
 * error's `code` or stands as a word in its message (the core puts some codes
 * into the message only).
 */
export const CODE_TEXTS: Readonly<Record<string, string>> = {
  // Sessions and rights
  UNAUTHORIZED: "Die Anmeldung ist abgelaufen. Bitte erneut anmelden.",
  PARENT_SESSION_MISSING: "Bitte zuerst als Elternteil anmelden.",
  FORBIDDEN: "Dafür fehlt die Berechtigung.",
  PASSKEY_VERIFICATION_FAILED: "Der Passkey konnte nicht bestätigt werden.",
  // Requests the core does not take
  NOT_FOUND: "Der Eintrag wurde nicht gefunden. Vielleicht wurde er inzwischen gelöscht.",
  PAYLOAD_TOO_LARGE: "Die Eingabe ist zu groß, um sie zu speichern.",
  INVALID_JSON: "Die Anfrage war unlesbar. Bitte erneut versuchen.",
  METHOD_NOT_ALLOWED: "Diese Aktion bietet der Core nicht an.",
  STARTING: "Der Core startet gerade. Bitte gleich erneut versuchen.",
  INTERNAL_ERROR: "Der Core konnte die Anfrage nicht bearbeiten. Bitte später erneut versuchen.",
  STARTUP_TIMEOUT: "Der Core antwortet nicht innerhalb von 10 Sekunden.",
  SETUP_REQUIRED: "Die Familie ist noch nicht eingerichtet.",
  FAMILY_ALREADY_SET_UP: "Die Familie ist bereits eingerichtet.",
  // People
  LAST_ADMIN: "Das letzte Konto mit Adminrecht muss dieses Recht behalten.",
  USER_NAME_TAKEN: "Name muss eindeutig sein",
  PARENT_PIN_REQUIRED: "Ein Elternteil braucht immer eine PIN.",
  ASSIGNEE_REQUIRED: "Bitte mindestens eine Person auswählen.",
  // Tasks and routines
  TASK_NOT_OPEN: "Die Aufgabe ist nicht mehr offen.",
  TASK_NOT_COMPLETED: "Die Aufgabe ist noch nicht erledigt.",
  TASK_ALREADY_CLAIMED: "Diese Aufgabe hat schon jemand anderes geschnappt.",
  TASK_NOT_OFFERED: "Diese Aufgabe ist nicht für dich gedacht.",
  ROUTINE_CLOSED: "Die Routine ist bereits abgeschlossen.",
  ROUTINE_NOT_COMPLETED: "Die Routine ist noch nicht abgeschlossen.",
  // Calendars and dashboards
  CALENDAR_READ_ONLY: "Dieser Kalender kann nicht bearbeitet werden.",
  DRAFT_NOT_FOUND: "Es gibt keinen Entwurf mehr. Bitte die Bearbeitung neu starten.",
  WIDGET_SCOPE_UNSUPPORTED: "Dieses Widget gibt es für dieses Dashboard nicht.",
  WIDGET_NOT_IN_DRAFT: "Das Dashboard wurde inzwischen veröffentlicht. Bitte die Bearbeitung neu starten.",
  // Timetables
  TIMETABLE_ID_MISSING: "Kein Stundenplan zum Speichern gefunden.",
  TIMETABLE_VERSION_MISSING: "Keine Version zum Speichern gefunden.",
  TIMETABLE_CREATE_DRAFT_MISSING: "Der Entwurf ist verloren gegangen. Bitte Stundenplan erneut anlegen.",
  TIMETABLE_IMPORT_DRAFT_MISSING: "Der Entwurf ist verloren gegangen. Bitte Stundenplan erneut anlegen.",
  TIMETABLE_CSV_INVALID: "Der CSV-Text enthält Fehler.",
  TIMETABLE_VERSION_STARTED: "Ab diesem Tag gilt schon eine begonnene Version. Bitte ein späteres Datum wählen.",
  TIMETABLE_VERSION_NOT_MOVED: "Die neue Version konnte nicht auf das geänderte „Gültig ab“ verschoben werden.",
  // External connections (the forms name the service in their own texts)
  INTEGRATION_NAME_TAKEN: "Dieser Name ist bereits vergeben - bitte einen anderen wählen.",
  WEBUNTIS_PASSWORD_REQUIRED: "Ein Passwort oder Mobile-Schlüssel wird benötigt.",
  LMSCLOUD_PASSWORD_REQUIRED: "Ein Passwort wird benötigt.",
  PCA_KANTINE_PASSWORD_REQUIRED: "Ein Passwort wird benötigt.",
  PCA_KANTINE_SCHOOL_NUMBER_OR_PORTAL_URL_REQUIRED: "Schul-Nr. oder Portal-URL wird benötigt.",
  PCA_KANTINE_CLIENT_ID_LOOKUP_FAILED: "Client-ID konnte nicht abgefragt werden.",
  // Football
  FOOTBALL_QUOTA_EXHAUSTED: "API-Kontingent für heute ist aufgebraucht.",
  FOOTBALL_BACKOFF_ACTIVE: "API pausiert nach Limit-Fehler. Bitte später erneut versuchen.",
  FOOTBALL_PLAN_LIMIT: "Für dieses Datum im API-Plan nicht verfügbar.",
  FOOTBALL_API_ERROR: "API-Football ist gerade nicht erreichbar.",
  // Face enrolment
  ENROLLMENT_CLOSED: "Die Gesichtserfassung ist bereits beendet.",
  ENROLLMENT_NOT_READY: "Es sind noch nicht genug Aufnahmen vorhanden.",
  // System: restart, shutdown, updates, backups
  RUNTIME_SUPERVISOR_NOT_AVAILABLE: "Die Anwendung läuft nicht unter dem Supervisor.",
  RUNTIME_SHUTDOWN_PIN_INVALID: "PIN falsch.",
  RUNTIME_SHUTDOWN_PERMISSION_REQUIRED: "Dieses Elternkonto darf die Anwendung nicht beenden.",
  RUNTIME_RESTART_PERMISSION_REQUIRED: "Dieses Elternkonto darf den Server nicht neu starten.",
  UPDATE_NOT_CONFIGURED: "Update-Konfiguration fehlt.",
  UPDATE_NOT_STAGED: "Es ist kein Update bereitgestellt.",
  UPDATE_INVALID: "Das Update kann nicht installiert werden.",
  BACKUP_NOT_FOUND: "Dieses Backup gibt es nicht mehr.",
  BACKUP_UNREADABLE: "Das Backup kann nicht gelesen werden.",
  BACKUP_INVALID: "Das Backup ist beschädigt und wurde nicht eingespielt.",
};

/** German texts for the browser's own failures, by the error's name (passkey ceremonies raise these). */
const NAME_TEXTS: Readonly<Record<string, string>> = {
  NotAllowedError: "Passkey wurde abgebrochen oder nicht bestätigt.",
  InvalidStateError: "Dieser Passkey ist auf diesem Gerät bereits eingerichtet.",
};

/** The sentence for a core that could not be reached at all. */
export const UNREACHABLE_TEXT = "Der Core ist nicht erreichbar. Bitte später erneut versuchen.";
/** The sentence for a request that was given up while waiting. */
export const TIMEOUT_TEXT = "Der Core antwortet nicht. Bitte später erneut versuchen.";
/** The sentence for a reply that is not what the contract promises. */
export const BAD_REPLY_TEXT = "Die Antwort des Core war unvollständig. Bitte später erneut versuchen.";
/** The sentence for a refused input whose field is not known. */
export const INVALID_INPUT_TEXT = "Die Eingabe wurde nicht angenommen. Bitte die Angaben prüfen.";
/** The sentence when a failure carries nothing at all. */
const FAILED_TEXT = "Aktion fehlgeschlagen.";

/** How the family knows each field of the contract's input records. */
const FIELD_LABELS: Readonly<Record<string, string>> = {
  title: "Titel",
  description: "Beschreibung",
  name: "Name",
  displayName: "Name",
  familyName: "Familienname",
  parentDisplayName: "Name",
  parentPin: "Eltern-PIN",
  pin: "PIN",
  label: "Name",
  text: "Text",
  color: "Farbe",
  backgroundColor: "Hintergrundfarbe",
  placeholder: "Platzhalter",
  permissions: "Rechte",
  assigneeId: "Zuständig",
  assigneeIds: "Zuständig",
  participantUserIds: "Teilnehmende",
  dueAt: "Fällig am",
  startsAt: "Beginn",
  endsAt: "Ende",
  startAt: "Beginn",
  endAt: "Ende",
  location: "Ort",
  stars: "Sterne",
  category: "Kategorie",
  steps: "Schritte",
  visibleFromTime: "Sichtbar ab",
  visibleUntilTime: "Sichtbar bis",
  weekday: "Wochentag",
  periodNumber: "Stunde",
  startTime: "Beginn",
  endTime: "Ende",
  subject: "Fach",
  room: "Raum",
  teacher: "Lehrkraft",
  note: "Notiz",
  validFrom: "Gültig ab",
  validTo: "Gültig bis",
  from: "Von",
  to: "Bis",
  reason: "Grund",
  csv: "CSV Text",
  schoolUrl: "Schul-URL",
  school: "Schul-Kürzel",
  username: "Benutzername",
  password: "Passwort",
  mobileKey: "Mobile-Schlüssel",
  portalUrl: "Portal-URL",
  login: "Benutzername oder Ausweisnummer",
  schoolNumber: "Schul-Nr.",
  clientId: "Client-ID",
  matchThreshold: "Threshold",
};

export interface ErrorTextOptions {
  /** The page's own texts for codes; they win over the shared table. */
  texts?: Readonly<Record<string, string>>;
  /** Labels of fields that mean something more precise on this page. */
  fields?: Readonly<Record<string, string>>;
  /** What a failure without any message says (default "Aktion fehlgeschlagen."). */
  fallback?: string;
}

/** One refused field, from the contract checker's issue or the core's details. */
interface FieldIssue {
  path: readonly PropertyKey[];
  code?: string;
  origin?: string;
  minimum?: number;
  maximum?: number;
  message?: string;
  missing?: boolean;
}

function isRecord(value: unknown): value is Record<string, unknown> {
  return typeof value === "object" && value !== null && !Array.isArray(value);
}

function codeWords(text: string): string[] {
  return text.match(/[A-Z][A-Z0-9]*(?:_[A-Z0-9]+)+|[A-Z]{4,}/g) ?? [];
}

/** The first code the error names (its words first, then its `code`) that a table knows. */
function knownCodeText(message: string, code: string | null, tables: ReadonlyArray<Readonly<Record<string, string>> | undefined>): string | null {
  const candidates = [...codeWords(message), ...(code ? [code] : [])];
  for (const table of tables) {
    if (!table) continue;
    const found = candidates.find((candidate) => Object.hasOwn(table, candidate));
    if (found) return table[found];
  }
  return null;
}

function fieldLabel(path: readonly PropertyKey[], fields: ErrorTextOptions["fields"]): string | null {
  const names = path.filter((segment): segment is string => typeof segment === "string" && !/^\d+$/.test(segment));
  const last = names.at(-1);
  if (last === undefined) return null;
  const dotted = names.join(".");
  for (const key of [dotted, last]) {
    if (fields && Object.hasOwn(fields, key)) return fields[key];
  }
  return Object.hasOwn(FIELD_LABELS, last) ? FIELD_LABELS[last] : last;
}

function entries(count: number): string {
  return count === 1 ? "einen Eintrag" : `${count} Einträge`;
}

/** The German sentence for one refused field. */
function issueSentence(issue: FieldIssue, options: ErrorTextOptions): string {
  const coded = issue.message ? knownCodeText(issue.message, null, [options.texts, CODE_TEXTS]) : null;
  if (coded) return coded;
  const label = fieldLabel(issue.path, options.fields);
  if (label === null) return INVALID_INPUT_TEXT;
  const quoted = `„${label}“`;
  const origin = issue.origin ?? "string";
  if (issue.missing) return `Bitte ${quoted} angeben.`;
  if (issue.code === "too_small" && issue.minimum !== undefined) {
    if (origin === "string") return issue.minimum <= 1 ? `Bitte ${quoted} ausfüllen.` : `${quoted} muss mindestens ${issue.minimum} Zeichen lang sein.`;
    if (origin === "array" || origin === "set") return `${quoted} braucht mindestens ${entries(issue.minimum)}.`;
    return `${quoted} muss mindestens ${issue.minimum} sein.`;
  }
  if (issue.code === "too_big" && issue.maximum !== undefined) {
    if (origin === "string") return `${quoted} darf höchstens ${issue.maximum} Zeichen lang sein.`;
    if (origin === "array" || origin === "set") return `${quoted} darf höchstens ${entries(issue.maximum)} haben.`;
    return `${quoted} darf höchstens ${issue.maximum} sein.`;
  }
  if (issue.code === "invalid_format") return `${quoted} hat nicht das richtige Format.`;
  return `${quoted} ist ungültig.`;
}

function asPath(value: unknown): PropertyKey[] {
  if (Array.isArray(value)) return value.filter((segment) => typeof segment === "string" || typeof segment === "number");
  if (typeof value === "string" && value !== "") return value.split(".");
  return [];
}

const BOUND = /^Too (big|small): expected (\w+) to (?:have|be) [<>]=?(-?[\d.]+)/;

/**
 * A refused field as the core reports it. The core's details are free JSON;
 * issues in the checker's own shape keep their code and bounds, and the
 * checker's standard English wording is read back where they are missing.
 */
function detailIssue(value: unknown): FieldIssue | null {
  if (!isRecord(value)) return null;
  const message = typeof value.message === "string" ? value.message : undefined;
  const issue: FieldIssue = { path: asPath(value.path ?? value.field), message };
  if (typeof value.code === "string") issue.code = value.code;
  if (typeof value.origin === "string") issue.origin = value.origin;
  if (typeof value.minimum === "number") issue.minimum = value.minimum;
  if (typeof value.maximum === "number") issue.maximum = value.maximum;
  const bound = message?.match(BOUND);
  if (bound && issue.code === undefined) {
    issue.code = bound[1] === "big" ? "too_big" : "too_small";
    issue.origin = bound[2];
    if (bound[1] === "big") issue.maximum = Number(bound[3]);
    else issue.minimum = Number(bound[3]);
  }
  if (issue.code === undefined && message?.startsWith("Invalid string")) issue.code = "invalid_format";
  issue.missing = Boolean(message && /received (undefined|null)|\brequired\b/i.test(message)) && !issue.code?.startsWith("too_");
  return issue;
}

function detailIssues(details: unknown): FieldIssue[] {
  const list = Array.isArray(details) ? details : isRecord(details) && Array.isArray(details.issues) ? details.issues : [];
  return list.map(detailIssue).filter((issue): issue is FieldIssue => issue !== null);
}

function checkerIssue(issue: z.core.$ZodIssue): FieldIssue {
  const bounds = issue as { origin?: string; minimum?: number | bigint; maximum?: number | bigint; input?: unknown };
  const missing =
    (issue.code === "invalid_type" && (bounds.input === undefined || bounds.input === null || /received (undefined|null)/.test(issue.message))) ||
    (issue.code === "custom" && /\brequired\b/i.test(issue.message));
  return {
    path: issue.path,
    code: issue.code,
    origin: bounds.origin,
    minimum: bounds.minimum === undefined ? undefined : Number(bounds.minimum),
    maximum: bounds.maximum === undefined ? undefined : Number(bounds.maximum),
    message: issue.message,
    missing,
  };
}

function isCheckerError(error: unknown): error is z.core.$ZodError {
  return error instanceof z.core.$ZodError || (error instanceof Error && error.name === "ZodError" && Array.isArray((error as { issues?: unknown }).issues));
}

/** A reply the contract refused: the client checks whole envelopes, so its issues start at `data` or `meta`. */
function isReplyCheck(error: z.core.$ZodError): boolean {
  const first = error.issues[0]?.path[0];
  return first === "data" || first === "meta";
}

/** A fetch that never got an answer: the browsers word it differently. */
function isNetworkFailure(error: Error): boolean {
  return error.name === "TypeError" && /^(failed to fetch|networkerror|load failed|could not connect|the network connection)/i.test(error.message);
}

function isGivenUp(error: unknown): boolean {
  return (error instanceof Error || error instanceof DOMException) && (error.name === "AbortError" || error.name === "TimeoutError");
}

const STATUS_CODES: ReadonlyArray<[test: (status: number) => boolean, code: string]> = [
  [(status) => status === 401, "UNAUTHORIZED"],
  [(status) => status === 403, "FORBIDDEN"],
  [(status) => status === 404, "NOT_FOUND"],
  [(status) => status === 413, "PAYLOAD_TOO_LARGE"],
];

function statusText(status: number): string | null {
  const code = STATUS_CODES.find(([test]) => test(status))?.[1];
  if (code) return CODE_TEXTS[code];
  if (status === 400 || status === 422) return INVALID_INPUT_TEXT;
  if (status === 409) return "Die Änderung passt nicht zum aktuellen Stand. Bitte neu laden und erneut versuchen.";
  if (status === 429) return "Zu viele Anfragen. Bitte später erneut versuchen.";
  if (status >= 500) return CODE_TEXTS.INTERNAL_ERROR;
  return null;
}

function apiErrorText(error: TovenaApiError, options: ErrorTextOptions): string {
  const known = knownCodeText(error.message, error.code, [options.texts, CODE_TEXTS]);
  if (known) return known;
  const issues = detailIssues(error.details);
  if (issues.length > 0 && (error.code === "VALIDATION_ERROR" || error.status === 400 || error.status === 422)) {
    return issueSentence(issues[0], options);
  }
  // No error record at all (a gateway, a proxy): the core itself was not reached.
  if (error.code === `HTTP_${error.status}` && error.status >= 500) return UNREACHABLE_TEXT;
  return statusText(error.status) ?? (error.message || options.fallback || FAILED_TEXT);
}

/** The German sentence for any failure a page may meet. */
export function errorText(error: unknown, options: ErrorTextOptions = {}): string {
  if (error instanceof TovenaApiError) return apiErrorText(error, options);
  if (isGivenUp(error)) return TIMEOUT_TEXT;
  if ((error instanceof Error || error instanceof DOMException) && Object.hasOwn(NAME_TEXTS, error.name)) return NAME_TEXTS[error.name];
  if (isCheckerError(error)) {
    if (isReplyCheck(error)) return BAD_REPLY_TEXT;
    const first = error.issues[0];
    return first ? issueSentence(checkerIssue(first), options) : INVALID_INPUT_TEXT;
  }
  if (error instanceof Error) {
    if (isNetworkFailure(error)) return UNREACHABLE_TEXT;
    if (/^TOVENA_API_5\d\d$/.test(error.message)) return UNREACHABLE_TEXT;
    if (/^TOVENA_\w+_INVALID$/.test(error.message) || error.name === "SyntaxError") return BAD_REPLY_TEXT;
    const known = knownCodeText(error.message, null, [options.texts, CODE_TEXTS]);
    if (known) return known;
    // The plain errors of the health check and the CSV export carry no record at all.
    const status = /^TOVENA_API_(\d{3})$/.exec(error.message);
    if (status) return statusText(Number(status[1])) ?? FAILED_TEXT;
    return error.message || options.fallback || FAILED_TEXT;
  }
  // A thrown value that is not an error: its text.
  if (typeof error === "string" && error !== "") return knownCodeText(error, null, [options.texts, CODE_TEXTS]) ?? error;
  if (typeof error === "number" || typeof error === "boolean") return String(error);
  // A rejection with a record (a shell or library that rejects with an object): its message text, never the object.
  const message = typeof error === "object" && error !== null ? (error as { message?: unknown }).message : undefined;
  if (typeof message === "string" && message !== "") return knownCodeText(message, null, [options.texts, CODE_TEXTS]) ?? message;
  return options.fallback ?? FAILED_TEXT;
}

/**
 * Checks a draft against the contract's input record before it is sent:
 * null when the record takes it, else the German sentence for the first
 * refused field. Forms use the contract's own schemas, never a second rule set.
 */
export function inputProblem(schema: z.ZodType, value: unknown, options: ErrorTextOptions = {}): string | null {
  const result = schema.safeParse(value);
  if (result.success) return null;
  const first = result.error.issues[0];
  if (!first) return INVALID_INPUT_TEXT;
  const issue = checkerIssue(first);
  // A field left empty is missing, whatever rule it then fails (a cleared time fails its format).
  const given = valueAt(value, first.path);
  if (issue.code !== "custom" && (given === "" || given === undefined || given === null)) issue.missing = true;
  return issueSentence(issue, options);
}

function valueAt(value: unknown, path: readonly PropertyKey[]): unknown {
  let current = value;
  for (const segment of path) {
    if (typeof current !== "object" || current === null) return undefined;
    current = (current as Record<PropertyKey, unknown>)[segment];
  }
  return current;
}
