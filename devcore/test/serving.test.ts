// The built web UI under /f/<name>/, its runtime configuration, and the
// cross-origin rules for the API and the event stream.
import { mkdirSync, mkdtempSync, writeFileSync } from "node:fs";
import { request as httpRequest, type IncomingHttpHeaders } from "node:http";
import { tmpdir } from "node:os";
import { join } from "node:path";

import { afterAll, beforeAll, describe, expect, it } from "vitest";
import WebSocket from "ws";

import { call, startInProcess, type RunningCore } from "./support/inProcess.ts";

let core: RunningCore;

/** A request with headers fetch will not set (Host). */
function rawPost(path: string, headers: Record<string, string>, body: unknown) {
  return new Promise<{ status: number; headers: IncomingHttpHeaders; body: string }>((resolve, reject) => {
    const request = httpRequest(
      { host: "127.0.0.1", port: core.port, path, method: "POST", headers: { "content-type": "application/json", ...headers } },
      (response) => {
        let text = "";
        response.on("data", (chunk: Buffer) => (text += chunk));
        response.on("end", () => resolve({ status: response.statusCode ?? 0, headers: response.headers, body: text }));
      },
    );
    request.on("error", reject);
    request.end(JSON.stringify(body));
  });
}

const INDEX = "<!doctype html><title>Tovena</title>";

beforeAll(async () => {
  const dist = mkdtempSync(join(tmpdir(), "devcore-dist-"));
  mkdirSync(join(dist, "assets"));
  writeFileSync(join(dist, "index.html"), INDEX);
  writeFileSync(join(dist, "assets", "index-abc123.js"), "export {};");
  writeFileSync(join(dist, "assets", "index-abc123.css"), "body{}");
  writeFileSync(join(dist, "favicon.svg"), "<svg/>");
  core = await startInProcess({ DEVCORE_WEB_DIST: dist });
});

afterAll(() => core.close());

describe("the web UI under /f/<name>/", () => {
  it.each([
    ["/f/demo/", 200, "text/html; charset=utf-8", INDEX],
    ["/f/demo/index.html", 200, "text/html; charset=utf-8", INDEX],
    ["/f/demo/assets/index-abc123.js", 200, "text/javascript; charset=utf-8", "export {};"],
    ["/f/demo/assets/index-abc123.css", 200, "text/css; charset=utf-8", "body{}"],
    ["/f/demo/favicon.svg", 200, "image/svg+xml", "<svg/>"],
    ["/f/demo/parents/tasks", 200, "text/html; charset=utf-8", INDEX],
    // A page opened at a client route asks for its assets below that route.
    ["/f/demo/profile/user-ben/assets/index-abc123.js", 200, "text/javascript; charset=utf-8", "export {};"],
    ["/f/demo/assets/missing.js", 404, "text/plain; charset=utf-8", undefined],
    ["/f/demo/..%2F..%2F..%2Fetc%2Fpasswd", 200, "text/html; charset=utf-8", INDEX],
  ])("GET %s", async (path, status, type, body) => {
    const reply = await call(core.base, "GET", path);
    expect(reply.status).toBe(status);
    expect(reply.headers.get("content-type")).toBe(type);
    if (body !== undefined) expect(reply.body).toBe(body);
  });

  it("adds the trailing slash, so relative asset paths resolve below the name", async () => {
    const reply = await fetch(`${core.base}/f/demo?x=1`, { redirect: "manual" });
    expect(reply.status).toBe(308);
    expect(reply.headers.get("location")).toBe("/f/demo/?x=1");
  });

  it.each([
    ["demo", "localhost", "/f/demo"],
    ["k%C3%BCche", "127.0.0.1", "/f/k%C3%BCche"],
  ])("answers /runtime-config/%s for a page on %s", async (name, host, basePath) => {
    const reply = await call(`http://${host}:${core.port}`, "GET", `/runtime-config/${name}`);
    expect(reply.body).toEqual({
      coreHttpUrl: `http://${host}:${core.port}/api/v1`,
      coreWsUrl: `ws://${host}:${core.port}/ws`,
      basePath,
    });
  });
});

describe("cross-origin rules", () => {
  it.each(["http://localhost:5173", "http://127.0.0.1:41234", "tovena://localhost"])("answers the preflight of %s", async (origin) => {
    const reply = await fetch(`${core.base}/api/v1/users`, {
      method: "OPTIONS",
      headers: { origin, "access-control-request-method": "GET", "access-control-request-headers": "x-session-token" },
    });
    expect(reply.status).toBe(204);
    expect(reply.headers.get("access-control-allow-origin")).toBe(origin);
    expect(reply.headers.get("access-control-allow-headers")).toContain("x-session-token");
    expect(reply.headers.get("access-control-allow-methods")).toContain("PATCH");
  });

  it.each([
    ["an origin not on the list", { origin: "https://example.org" }],
    ["a look-alike of a test origin", { origin: "http://localhost.example.org:5173" }],
    ["a host name that is not the loopback address", { host: "rebound.example.org" }],
  ])("refuses %s before any handler runs", async (_name, headers) => {
    const reply = await rawPost("/api/v1/setup/family", headers, { familyName: "X", parentDisplayName: "Y", parentPin: "1111" });
    expect(reply.status).toBe(403);
    expect(JSON.parse(reply.body)).toMatchObject({ error: { code: "FORBIDDEN" } });
    expect(reply.headers["access-control-allow-origin"]).toBeUndefined();
  });

  it("opens the event stream for an allowed page only", async () => {
    const open = (origin: string) =>
      new Promise<string>((resolve) => {
        const socket = new WebSocket(`ws://127.0.0.1:${core.port}/ws`, { origin });
        socket.once("open", () => {
          socket.close();
          resolve("open");
        });
        socket.once("error", () => resolve("refused"));
      });
    expect(await open("http://localhost:5173")).toBe("open");
    expect(await open("https://example.org")).toBe("refused");
  });
});
