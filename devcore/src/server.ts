// The stand-in core's HTTP server: the API under /api/v1, the event stream
// on /ws, the web UI under /f/<name>/, and under /__devcore/ the stand-ins
// for outside services and, behind a test switch, the test controls.
import { createServer, type IncomingMessage, type Server, type ServerResponse } from "node:http";

import { App, type AppOptions } from "./app.ts";
import { findSession } from "./auth/sessions.ts";
import { RequestContext } from "./http/context.ts";
import { applyCorsHeaders, answerPreflight, originVerdict } from "./http/cors.ts";
import { ApiError } from "./http/errors.ts";
import { isLoopbackHost } from "./http/origins.ts";
import { RawReply } from "./http/reply.ts";
import { Router } from "./http/router.ts";
import { runtimeConfig, serveWebUi } from "./http/static.ts";
import { log } from "./log.ts";
import { registerApiRoutes } from "./routes/index.ts";
import { setStandInOrigin } from "./domain/outsideStandIns.ts";
import { registerOutsideStandIns } from "./routes/outsideStandIns.ts";
import { registerTestControls } from "./routes/testControls.ts";

const BODY_LIMIT = 1024 * 1024;
const SECRET_KEYS = new Set(["pin", "parentPin", "password", "mobileKey", "code"]);

export interface CoreServer {
  server: Server;
  app: App;
}

function sendJson(response: ServerResponse, status: number, body: unknown): void {
  const text = JSON.stringify(body);
  response.writeHead(status, { "content-type": "application/json; charset=utf-8", "content-length": Buffer.byteLength(text) });
  response.end(text);
}

function sendRaw(response: ServerResponse, reply: RawReply, head: boolean): void {
  response.writeHead(reply.status, {
    "content-type": reply.contentType,
    "content-length": Buffer.byteLength(reply.body),
    "x-content-type-options": "nosniff",
    ...reply.headers,
  });
  response.end(head ? undefined : reply.body);
}

function errorBody(error: ApiError) {
  return { error: { code: error.code, message: error.message, details: error.details ?? null } };
}

async function readBody(request: IncomingMessage): Promise<unknown> {
  const chunks: Buffer[] = [];
  let size = 0;
  for await (const chunk of request as AsyncIterable<Buffer>) {
    size += chunk.length;
    if (size > BODY_LIMIT) throw new ApiError(413, "PAYLOAD_TOO_LARGE", "The request body is too large");
    chunks.push(chunk);
  }
  const text = Buffer.concat(chunks).toString("utf8");
  if (text.trim() === "") return undefined;
  try {
    return JSON.parse(text);
  } catch {
    throw new ApiError(400, "INVALID_JSON", "The request body is not JSON");
  }
}

/** A copy of a request body fit for the test controls' request log: secrets replaced. */
function redact(value: unknown): unknown {
  if (Array.isArray(value)) return value.map(redact);
  if (typeof value !== "object" || value === null) return value;
  return Object.fromEntries(
    Object.entries(value).map(([key, inner]) => [key, SECRET_KEYS.has(key) ? "[redacted]" : redact(inner)]),
  );
}

export function createCoreServer(options: AppOptions): CoreServer {
  const app = new App(options);
  const api = new Router();
  registerApiRoutes(api, app);
  const controls = new Router();
  registerOutsideStandIns(controls, app);
  if (options.config.testSwitches.testControls) registerTestControls(controls, app);

  async function dispatch(router: Router, request: IncomingMessage, response: ServerResponse, url: URL, rawPath: string) {
    const method = request.method ?? "GET";
    let status = 500;
    let body: unknown;
    // Whose request it was, taken before a sign-out ends the session.
    const token = request.headers["x-session-token"];
    const sessionUserId = typeof token === "string" && token ? (findSession(app.state, token)?.user.id ?? null) : null;
    try {
      const match = router.match(method, rawPath);
      if (match === undefined) throw new ApiError(404, "NOT_FOUND", "No such endpoint");
      if (match === "method") throw new ApiError(405, "METHOD_NOT_ALLOWED", "Method not allowed");
      body = await readBody(request);
      const ctx = new RequestContext(app, request, url, match.params, body);
      const result = await match.handler(ctx);
      if (method !== "GET" || app.store.isDirty) app.store.save();
      for (const event of ctx.events) app.hub.broadcast(event);
      if (result instanceof RawReply) {
        status = result.status;
        sendRaw(response, result, false);
      } else {
        status = 200;
        sendJson(response, status, result);
      }
    } catch (error) {
      // A refusal may still have left an audit entry behind.
      if (method !== "GET" || app.store.isDirty) app.store.save();
      const apiError =
        error instanceof ApiError ? error : new ApiError(500, "INTERNAL_ERROR", "The core failed to answer the request");
      if (!(error instanceof ApiError)) log("error", "request failed", { method, path: url.pathname, error: String(error) });
      status = apiError.status;
      sendJson(response, status, errorBody(apiError));
    } finally {
      if (options.config.testSwitches.testControls && router === api) {
        app.recordRequest({ at: app.now().toISOString(), method, path: url.pathname + url.search, status, sessionUserId, body: redact(body) });
      }
    }
  }

  const server = createServer((request, response) => {
    const started = Date.now();
    const rawUrl = request.url ?? "/";
    const rawPath = rawUrl.split("?")[0];
    const url = new URL(rawUrl, "http://127.0.0.1");
    if (options.logRequests) {
      // The path only: a query may carry an OAuth code or state.
      response.on("finish", () =>
        log("debug", "request", { method: request.method, path: url.pathname, status: response.statusCode, ms: Date.now() - started }),
      );
    }

    if (!isLoopbackHost(request.headers.host)) {
      sendJson(response, 403, errorBody(new ApiError(403, "FORBIDDEN", "Unknown host")));
      return;
    }
    if (originVerdict(request) === "refused") {
      sendJson(response, 403, errorBody(new ApiError(403, "FORBIDDEN", "Origin not allowed")));
      return;
    }
    applyCorsHeaders(request, response);
    if (request.method === "OPTIONS") {
      answerPreflight(response);
      return;
    }

    if (rawPath === "/api/v1/health" && request.method === "GET") {
      const healthy = Date.now() - app.startedAt.getTime() >= options.config.testSwitches.unhealthyMs;
      if (!healthy) {
        sendJson(response, 503, errorBody(new ApiError(503, "STARTING", "The core is starting")));
        return;
      }
    }
    if (rawPath.startsWith("/api/v1/")) {
      void dispatch(api, request, response, url, rawPath.slice("/api/v1".length));
      return;
    }
    if (rawPath.startsWith("/__devcore/")) {
      void dispatch(controls, request, response, url, rawPath.slice("/__devcore".length));
      return;
    }
    const page = /^\/f\/([^/]+)(\/.*)?$/.exec(rawPath);
    if (page && (request.method === "GET" || request.method === "HEAD")) {
      if (page[2] === undefined) {
        // Relative asset references only resolve below the trailing slash.
        response.writeHead(308, { location: `${rawPath}/${url.search}` });
        response.end();
        return;
      }
      sendRaw(response, serveWebUi(options.config.webDist, page[2].slice(1)), request.method === "HEAD");
      return;
    }
    const config = /^\/runtime-config\/([^/]+)$/.exec(rawPath);
    if (config && request.method === "GET") {
      let name: string;
      try {
        name = decodeURIComponent(config[1]);
      } catch {
        sendJson(response, 400, errorBody(new ApiError(400, "BAD_REQUEST", "Bad name")));
        return;
      }
      const address = server.address();
      const port = typeof address === "object" && address ? address.port : 0;
      sendJson(response, 200, runtimeConfig(name, request.headers.host ?? `127.0.0.1:${port}`));
      return;
    }
    sendJson(response, 404, errorBody(new ApiError(404, "NOT_FOUND", "Not found")));
  });

  server.on("listening", () => {
    const address = server.address();
    if (typeof address === "object" && address) setStandInOrigin(`http://127.0.0.1:${address.port}`);
  });
  app.hub.attach(server, (request) => isLoopbackHost(request.headers.host) && originVerdict(request) !== "refused");
  server.on("close", () => app.hub.close());
  return { server, app };
}
