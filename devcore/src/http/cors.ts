// Cross-origin rules: pages of the allowed origins may call the API and open
// the event stream; a request that names any other origin is refused before
// it reaches a handler, so no foreign page can change data through a simple
// request that needs no preflight.
import type { IncomingMessage, ServerResponse } from "node:http";

import { isAllowedOrigin } from "./origins.ts";

const ALLOWED_METHODS = "GET, POST, PUT, PATCH, DELETE, OPTIONS";
const ALLOWED_HEADERS = "content-type, x-session-token, accept";

export type OriginVerdict = "none" | "allowed" | "refused";

export function originVerdict(request: IncomingMessage): OriginVerdict {
  const origin = request.headers.origin;
  if (origin === undefined) return "none";
  return isAllowedOrigin(origin) ? "allowed" : "refused";
}

export function applyCorsHeaders(request: IncomingMessage, response: ServerResponse): void {
  response.setHeader("vary", "Origin");
  if (originVerdict(request) !== "allowed") return;
  response.setHeader("access-control-allow-origin", request.headers.origin!);
}

export function answerPreflight(response: ServerResponse): void {
  response.writeHead(204, {
    "access-control-allow-methods": ALLOWED_METHODS,
    "access-control-allow-headers": ALLOWED_HEADERS,
    "access-control-max-age": "600",
  });
  response.end();
}
