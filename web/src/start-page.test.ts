// The built start page: what the kiosk's asset table and the /f/<name>/ server
// hand out, so every reference must stay relative to the page.
import { mkdtempSync, readFileSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join, resolve } from "node:path";
import { afterAll, beforeAll, describe, expect, it } from "vitest";
import { build } from "vite";

const root = resolve(import.meta.dirname, "..");
const outDir = mkdtempSync(join(tmpdir(), "tovena-web-"));
let page = "";

beforeAll(async () => {
  await build({ root, configFile: join(root, "vite.config.ts"), logLevel: "silent", build: { outDir } });
  page = readFileSync(join(outDir, "index.html"), "utf8");
}, 60_000);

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
