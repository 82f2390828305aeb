#!/usr/bin/env node
// Size of the web UI's build: what the start page loads first (the page, its
// module script, the preloaded chunks and the style sheet), raw and
// Brotli-compressed as the kiosk embeds it, and the whole build for comparison.
// Usage: node bench/web-bundle-size.mjs [--no-build]
import { execFileSync } from "node:child_process";
import { readdirSync, readFileSync, statSync } from "node:fs";
import { dirname, join, relative } from "node:path";
import { fileURLToPath } from "node:url";
import { brotliCompressSync, constants } from "node:zlib";

const web = join(dirname(fileURLToPath(import.meta.url)), "..", "web");
const dist = join(web, "dist");

if (!process.argv.includes("--no-build")) {
  execFileSync("npm", ["--prefix", web, "run", "build", "--silent"], { stdio: ["ignore", "ignore", "inherit"] });
}

const brotliSize = (bytes) =>
  brotliCompressSync(bytes, {
    params: { [constants.BROTLI_PARAM_QUALITY]: 11, [constants.BROTLI_PARAM_SIZE_HINT]: bytes.length },
  }).length;

const page = readFileSync(join(dist, "index.html"), "utf8");
const initial = ["index.html"];
const reference = /<(?:script[^>]*\bsrc|link[^>]*\brel="(?:stylesheet|modulepreload)"[^>]*\bhref)="\.\/([^"]+)"/g;
for (const match of page.matchAll(reference)) initial.push(match[1]);

function walk(dir) {
  return readdirSync(dir).flatMap((name) => {
    const path = join(dir, name);
    return statSync(path).isDirectory() ? walk(path) : [relative(dist, path)];
  });
}

function measure(files) {
  const rows = files.map((file) => {
    const bytes = readFileSync(join(dist, file));
    return { file, raw: bytes.length, brotli: brotliSize(bytes) };
  });
  const total = rows.reduce((sum, row) => ({ raw: sum.raw + row.raw, brotli: sum.brotli + row.brotli }), {
    raw: 0,
    brotli: 0,
  });
  return { rows, total };
}

const format = (n) => n.toLocaleString("en-US").padStart(11);
const first = measure(initial);
console.log("initial load of the start page".padEnd(48) + "raw bytes".padStart(11) + "brotli".padStart(11));
for (const row of first.rows) console.log(row.file.padEnd(48) + format(row.raw) + format(row.brotli));
console.log("total".padEnd(48) + format(first.total.raw) + format(first.total.brotli));
const all = measure(walk(dist));
console.log(`whole build (${all.rows.length} files)`.padEnd(48) + format(all.total.raw) + format(all.total.brotli));
