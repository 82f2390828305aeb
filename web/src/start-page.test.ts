// The built start page: what the kiosk's asset table and the /f/<name>/ server
// hand out, so every reference must stay relative to the page; and the weight
// of the JavaScript that the kiosk home needs before it can show anything,
// counted from the built files along the build's manifest.
import { execFileSync } from "node:child_process";
import { mkdtempSync, readFileSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join, resolve } from "node:path";
import { brotliCompressSync, constants } from "node:zlib";
import { afterAll, beforeAll, describe, expect, it } from "vitest";
import type { Manifest } from "vite";

const root = resolve(import.meta.dirname, "..");
const outDir = mkdtempSync(join(tmpdir(), "tovena-web-"));
let page = "";
let manifest: Manifest = {};

beforeAll(() => {
  // The production build, in a process of its own: the test process's NODE_ENV would make a development build.
  // It writes only into a directory of its own, so it need not wait for another build of the project (another
  // suite's, the kiosk's) to end: Vite's lock would fail it instead.
  const env = { ...process.env };
  delete env.NODE_ENV;
  execFileSync(join(root, "node_modules", ".bin", "vite"), ["build", "--bypass-lock", "--logLevel", "error", "--manifest", "--outDir", outDir], {
    cwd: root,
    env,
    stdio: ["ignore", "ignore", "inherit"],
  });
  page = readFileSync(join(outDir, "index.html"), "utf8");
  manifest = JSON.parse(readFileSync(join(outDir, ".vite", "manifest.json"), "utf8")) as Manifest;
}, 180_000);

afterAll(() => rmSync(outDir, { recursive: true, force: true }));

describe("start page", () => {
  it("declares language, title, theme colour and the root element", () => {
    expect(page).toContain('<html lang="de">');
    expect(page).toContain("<title>Tovena</title>");
    expect(page).toContain('<meta name="theme-color" content="#f8fafc" />');
    expect(page).toContain('<div id="root"></div>');
  });

  it("loads the main bundle as a module and links the main style sheet", () => {
    expect(page).toMatch(/<script type="module"[^>]* src="\.\/assets\/index-[^"]+\.js"/);
    expect(page).toMatch(/<link rel="stylesheet"[^>]* href="\.\/assets\/index-[^"]+\.css"/);
  });

  it("sets the page's base before the first asset reference", () => {
    // A page loaded at a client route resolves ./assets/ against that base, not the route.
    const base = page.indexOf('document.createElement("base")');
    expect(base).toBeGreaterThan(0);
    expect(base).toBeLessThan(page.indexOf('="./assets/'));
  });

  it("refers to nothing but relative addresses under ./assets/", () => {
    const references = [...page.matchAll(/\b(?:src|href)="([^"]*)"/g)].map((match) => match[1]);
    expect(references.length).toBeGreaterThan(0);
    for (const reference of references) expect(reference).toMatch(/^\.\/assets\//);
  });
});

/** The chunks a module needs before it runs: itself and what it imports statically, transitively. */
function staticClosure(keys: string[]): Set<string> {
  const seen = new Set<string>();
  const visit = (key: string) => {
    if (seen.has(key)) return;
    const chunk = manifest[key];
    if (!chunk) throw new Error(`${key} is not in the build's manifest`);
    seen.add(key);
    for (const imported of chunk.imports ?? []) visit(imported);
  };
  for (const key of keys) visit(key);
  return seen;
}

const scriptBytes = (keys: Set<string>) => [...keys].map((key) => readFileSync(join(outDir, manifest[key].file)));
const raw = (files: Buffer[]) => files.reduce((sum, file) => sum + file.length, 0);
/** As the kiosk embeds its assets: best quality, text mode. */
const brotli = (files: Buffer[]) =>
  files.reduce(
    (sum, file) =>
      sum +
      brotliCompressSync(file, {
        params: { [constants.BROTLI_PARAM_QUALITY]: constants.BROTLI_MAX_QUALITY, [constants.BROTLI_PARAM_MODE]: constants.BROTLI_MODE_TEXT },
      }).length,
    0,
  );

/** The main script and the kiosk home's page module, each with its static imports. */
const HOME = "src/features/home/HomePage.tsx";
const START_ROUTE = () => staticClosure(["index.html", HOME]);
/** The start route's budget, as the kiosk embeds it (Brotli). */
const START_ROUTE_BROTLI_LIMIT = 200_000;
/**
 * What the home runs before its profile cards can show, unpacked as the web
 * view parses it. The libraries the cards cannot do without (React DOM,
 * React Router, TanStack Query, Zod, tailwind-merge) weigh about 400 KB of it.
 */
const BEFORE_CARDS_RAW_LIMIT = 600_000;

describe("start route's JavaScript", () => {
  it("is a page module of its own, loaded apart from the main script", () => {
    expect(manifest[HOME]?.isDynamicEntry).toBe(true);
    expect(manifest["index.html"].dynamicImports).toContain(HOME);
  });

  // Compressing at the kiosk's quality takes seconds on a busy machine.
  it(`stays within ${START_ROUTE_BROTLI_LIMIT / 1000} KB Brotli`, { timeout: 120_000 }, () => {
    expect(brotli(scriptBytes(START_ROUTE()))).toBeLessThanOrEqual(START_ROUTE_BROTLI_LIMIT);
  });

  it(`needs at most ${BEFORE_CARDS_RAW_LIMIT / 1000} KB before the profile cards`, () => {
    expect(raw(scriptBytes(START_ROUTE()))).toBeLessThanOrEqual(BEFORE_CARDS_RAW_LIMIT);
  });

  it.each([
    ["the dashboard grid with its layout library", "src/features/dashboard/DashboardGrid.tsx"],
    ["the sign-in dialog with the passkey library", "src/auth/SignInDialog.tsx"],
  ])("leaves %s off the cards' path", (_, module) => {
    expect(manifest[module]?.isDynamicEntry).toBe(true);
    expect(START_ROUTE().has(module)).toBe(false);
  });
});
