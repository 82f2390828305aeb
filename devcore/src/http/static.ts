// The built web UI under /f/<name>/ and its runtime configuration under
// /runtime-config/<name>, as a page outside the kiosk shell expects them.
import { existsSync, readFileSync, statSync } from "node:fs";
import { extname, join, relative, resolve, sep } from "node:path";

import { RawReply } from "./reply.ts";

const MIME_TYPES: Record<string, string> = {
  ".html": "text/html; charset=utf-8",
  ".js": "text/javascript; charset=utf-8",
  ".mjs": "text/javascript; charset=utf-8",
  ".css": "text/css; charset=utf-8",
  ".json": "application/json; charset=utf-8",
  ".map": "application/json; charset=utf-8",
  ".webmanifest": "application/manifest+json",
  ".svg": "image/svg+xml",
  ".png": "image/png",
  ".jpg": "image/jpeg",
  ".jpeg": "image/jpeg",
  ".gif": "image/gif",
  ".webp": "image/webp",
  ".ico": "image/x-icon",
  ".woff": "font/woff",
  ".woff2": "font/woff2",
  ".ttf": "font/ttf",
  ".txt": "text/plain; charset=utf-8",
  ".wasm": "application/wasm",
};

function mimeType(path: string): string {
  return MIME_TYPES[extname(path).toLowerCase()] ?? "application/octet-stream";
}

/** A file below the root, or undefined; no path can leave the root. */
function fileBelow(root: string, relativePath: string): string | undefined {
  const target = resolve(root, relativePath);
  const inside = relative(root, target);
  if (inside === "" || inside.startsWith("..") || inside.startsWith(sep)) return undefined;
  return existsSync(target) && statSync(target).isFile() ? target : undefined;
}

function fileReply(path: string): RawReply {
  // Built assets carry a content hash in their names; the page itself must be asked for every time.
  const immutable = path.includes(`${sep}assets${sep}`);
  return new RawReply(200, mimeType(path), readFileSync(path), {
    "cache-control": immutable ? "public, max-age=31536000, immutable" : "no-cache",
  });
}

/**
 * Answers a path below /f/<name>/ (given without that prefix, still
 * encoded). Asset references are relative, so a page opened at a client
 * route asks for its assets below that route: they are found by what follows
 * the last "assets/". Any other path without a file extension is a client
 * route and gets the start page.
 */
export function serveWebUi(distRoot: string, rest: string): RawReply {
  const root = resolve(distRoot);
  const index = join(root, "index.html");
  if (!existsSync(index)) {
    return new RawReply(404, "text/plain; charset=utf-8", "The web UI is not built: run npm --prefix web run build\n");
  }
  let decoded: string;
  try {
    decoded = decodeURIComponent(rest);
  } catch {
    return new RawReply(400, "text/plain; charset=utf-8", "Bad path\n");
  }
  if (decoded.includes("\0")) return new RawReply(400, "text/plain; charset=utf-8", "Bad path\n");
  const exact = decoded === "" ? index : fileBelow(root, decoded);
  if (exact) return fileReply(exact);
  const assetsAt = decoded.lastIndexOf("assets/");
  if (assetsAt >= 0 && (assetsAt === 0 || decoded[assetsAt - 1] === "/")) {
    const asset = fileBelow(root, decoded.slice(assetsAt));
    if (asset) return fileReply(asset);
  }
  const lastSegment = decoded.split("/").pop() ?? "";
  if (extname(lastSegment) !== "") return new RawReply(404, "text/plain; charset=utf-8", "Not found\n");
  return fileReply(index);
}

/** The runtime configuration for a page served under /f/<name>/ by this core. */
export function runtimeConfig(name: string, host: string) {
  return {
    coreHttpUrl: `http://${host}/api/v1`,
    coreWsUrl: `ws://${host}/ws`,
    basePath: `/f/${encodeURIComponent(name)}`,
  };
}
