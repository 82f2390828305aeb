// A fetch stand-in that records every request and answers with replies the
// test gives, one per call or the same one for all.
import type { FetchImpl } from "../http.js";

export interface RecordedRequest {
  url: string;
  method: string;
  headers: Record<string, string>;
  /** The parsed JSON body; undefined when none was sent. */
  body: unknown;
}

export interface FakeReply {
  status?: number;
  /** A value is sent as JSON; a text as it is; undefined sends no body. */
  body?: unknown;
  text?: string;
}

export function recordingFetch(reply: FakeReply | ((request: RecordedRequest) => FakeReply)) {
  const requests: RecordedRequest[] = [];
  const fetchImpl: FetchImpl = async (url, init) => {
    const request: RecordedRequest = {
      url,
      method: init.method ?? "GET",
      headers: { ...(init.headers as Record<string, string> | undefined) },
      body: typeof init.body === "string" ? JSON.parse(init.body) : init.body,
    };
    requests.push(request);
    const { status = 200, body, text } = typeof reply === "function" ? reply(request) : reply;
    const payload = text ?? (body === undefined ? null : JSON.stringify(body));
    return new Response(payload, { status });
  };
  return { fetchImpl, requests };
}
