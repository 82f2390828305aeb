// How a non-2xx reply becomes a TovenaApiError, and which errors end a session.
import { describe, expect, it } from "vitest";
import { createCoreClient } from "./client.js";
import { isSessionLost, shouldRetryQuery, TovenaApiError } from "./errors.js";
import { type FakeReply, recordingFetch } from "./testing/recordingFetch.js";

function clientAnswering(reply: FakeReply) {
  return createCoreClient({ baseUrl: "http://core.test/api/v1", fetchImpl: recordingFetch(reply).fetchImpl });
}

describe("error decoding", () => {
  it.each<[string, FakeReply, { status: number; code: string; message: string; details: unknown }]>([
    [
      "403 with a code and a message",
      { status: 403, body: { error: { code: "FORBIDDEN", message: "Not allowed" } } },
      { status: 403, code: "FORBIDDEN", message: "Not allowed", details: null },
    ],
    ["an empty body", { status: 500 }, { status: 500, code: "HTTP_500", message: "TOVENA_API_500", details: null }],
    [
      "an HTML page",
      { status: 502, text: "<html><body>Bad Gateway</body></html>" },
      { status: 502, code: "HTTP_502", message: "TOVENA_API_502", details: null },
    ],
    [
      "a number as message and no code",
      { status: 400, body: { error: { message: 42 } } },
      { status: 400, code: "HTTP_400", message: "TOVENA_API_400", details: null },
    ],
    [
      "a message without a code",
      { status: 409, body: { error: { message: "Already set up" } } },
      { status: 409, code: "HTTP_409", message: "Already set up", details: null },
    ],
    [
      "details kept",
      { status: 422, body: { error: { code: "VALIDATION_ERROR", message: "Invalid", details: [{ path: "pin" }] } } },
      { status: 422, code: "VALIDATION_ERROR", message: "Invalid", details: [{ path: "pin" }] },
    ],
    [
      "details given as null",
      { status: 404, body: { error: { code: "NOT_FOUND", message: "Gone", details: null } } },
      { status: 404, code: "NOT_FOUND", message: "Gone", details: null },
    ],
    [
      "an error that is text, not an object",
      { status: 404, body: { error: "Not found" } },
      { status: 404, code: "HTTP_404", message: "TOVENA_API_404", details: null },
    ],
    ["a JSON array", { status: 401, body: [] }, { status: 401, code: "HTTP_401", message: "TOVENA_API_401", details: null }],
  ])("%s", async (_name, reply, expected) => {
    const failure = await clientAnswering(reply).listUsers("t").catch((error: unknown) => error);
    expect(failure).toBeInstanceOf(TovenaApiError);
    expect(failure).toBeInstanceOf(Error);
    const error = failure as TovenaApiError;
    expect(error.name).toBe("TovenaApiError");
    expect({ status: error.status, code: error.code, message: error.message, details: error.details }).toEqual(expected);
  });

  it.each([
    ["health", (reply: FakeReply) => clientAnswering(reply).health()],
    ["the CSV export", (reply: FakeReply) => clientAnswering(reply).exportTimetableCsv("tt-1", undefined, "t")],
  ])("%s fails with a plain error that ignores the body", async (_name, call) => {
    const failure = await call({ status: 503, body: { error: { code: "DOWN", message: "down" } } }).catch((e: unknown) => e);
    expect(failure).not.toBeInstanceOf(TovenaApiError);
    expect((failure as Error).message).toBe("TOVENA_API_503");
  });
});

describe("lost sessions", () => {
  it.each<[string, unknown, boolean]>([
    ["401 with any code", new TovenaApiError("m", 401, "HTTP_401"), true],
    ["403 with the code UNAUTHORIZED", new TovenaApiError("m", 403, "UNAUTHORIZED"), true],
    ["403 FORBIDDEN", new TovenaApiError("m", 403, "FORBIDDEN"), false],
    ["a plain error", new Error("TOVENA_API_401"), false],
  ])("%s", (_name, error, lost) => {
    expect(isSessionLost(error)).toBe(lost);
  });
});

describe("which failed reads are asked again", () => {
  it.each<[string, unknown, boolean]>([
    ["401: the session ends instead", new TovenaApiError("m", 401, "HTTP_401"), false],
    ["403 with the code UNAUTHORIZED", new TovenaApiError("m", 403, "UNAUTHORIZED"), false],
    ["404: the record is not there", new TovenaApiError("m", 404, "NOT_FOUND"), false],
    ["403 FORBIDDEN: the right is not held", new TovenaApiError("m", 403, "FORBIDDEN"), false],
    ["400: the request is refused", new TovenaApiError("m", 400, "VALIDATION_ERROR"), false],
    ["408: a timeout", new TovenaApiError("m", 408, "HTTP_408"), true],
    ["429: too many requests", new TovenaApiError("m", 429, "HTTP_429"), true],
    ["503: the core is starting", new TovenaApiError("m", 503, "STARTING"), true],
    ["a network failure", new TypeError("Failed to fetch"), true],
  ])("%s", (_name, error, retried) => {
    // Twice at most, as the query library's defaults say.
    expect([0, 1, 2].map((count) => shouldRetryQuery(count, error))).toEqual(retried ? [true, true, false] : [false, false, false]);
  });
});
