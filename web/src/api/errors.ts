// The error of a core reply with a non-success status, and how such a reply
// is decoded. The query layer ends the session on status 401 or the code
// "UNAUTHORIZED", so status and code must survive decoding exactly.

export class TovenaApiError extends Error {
  override readonly name = "TovenaApiError";
  readonly status: number;
  readonly code: string;
  readonly details: unknown;

  constructor(message: string, status: number, code: string, details: unknown = null) {
    super(message);
    this.status = status;
    this.code = code;
    this.details = details;
  }
}

function isRecord(value: unknown): value is Record<string, unknown> {
  return typeof value === "object" && value !== null && !Array.isArray(value);
}

/** The plain error of a reply that is not decoded (health, CSV export). */
export function plainStatusError(status: number): Error {
  return new Error(`TOVENA_API_${status}`);
}

/**
 * Decodes an error body. Anything that is not an object with an `error`
 * object (no body, HTML, a JSON array) keeps both fallbacks.
 */
export function decodeApiError(status: number, bodyText: string): TovenaApiError {
  const fallbackMessage = `TOVENA_API_${status}`;
  const fallbackCode = `HTTP_${status}`;
  let body: unknown;
  try {
    body = JSON.parse(bodyText);
  } catch {
    return new TovenaApiError(fallbackMessage, status, fallbackCode);
  }
  if (!isRecord(body) || !isRecord(body.error)) return new TovenaApiError(fallbackMessage, status, fallbackCode);
  const { code, message, details } = body.error;
  return new TovenaApiError(
    typeof message === "string" ? message : fallbackMessage,
    status,
    typeof code === "string" ? code : fallbackCode,
    details ?? null,
  );
}

/** True for the errors that end the session at once: status 401 or code "UNAUTHORIZED". */
export function isSessionLost(error: unknown): boolean {
  return error instanceof TovenaApiError && (error.status === 401 || error.code === "UNAUTHORIZED");
}

/**
 * A refusal that asking again at once cannot change: a client error (a record
 * that is not there, a right not held, input refused), except a timeout or
 * too many requests.
 */
function isFinalRefusal(error: unknown): boolean {
  return error instanceof TovenaApiError && error.status >= 400 && error.status < 500 && error.status !== 408 && error.status !== 429;
}

/**
 * The query layer's retry rule: twice, as its defaults say, but never after a
 * lost session, so that a 401 ends the session at once instead of after two
 * more refusals, and never after a final refusal such as a 404, so that a
 * record that cannot be read says so at once.
 */
export function shouldRetryQuery(failureCount: number, error: unknown): boolean {
  return !isSessionLost(error) && !isFinalRefusal(error) && failureCount < 2;
}
