// The kiosk home's first screen in headless Chromium against the stand-in
// core serving a build of the web UI under /f/demo/: time from navigation to
// the four profile cards and to their avatars drawn, and the JavaScript the
// page loaded before the cards and once the home has settled. Every run uses
// a fresh browser context, so nothing comes from a cache. Several builds are
// measured in turns (one run of each, then the next round), so that a machine
// whose load changes treats them alike. Run through web-first-route.bench.sh.
import { resolve } from "node:path";
import type { Browser, Page } from "playwright-core";
import { launchChromium } from "../web/browser-tests/browser.ts";
import { startCore, type RunningCore } from "../web/browser-tests/core.ts";

const runs = Number(process.argv[2] ?? 10);
const dists = process.argv.slice(3).map((dist) => resolve(dist));
if (!(runs > 0) || dists.length === 0) {
  console.error("usage: web-first-route.mts <runs> <dist directory>...");
  process.exit(2);
}

/** Settled: no new script for this long after the avatars were drawn. */
const SETTLE_QUIET_MS = 1500;
const SETTLE_LIMIT_MS = 20_000;
const CARDS = 4; // the demo family

interface Sample {
  cardsMs: number;
  avatarsMs: number;
  /** The module script parsed and run (DOMContentLoaded waits for it). */
  scriptsRunMs: number;
  beforeCards: ScriptLoad;
  settled: ScriptLoad;
}

interface ScriptLoad {
  bytes: number;
  scripts: number;
}

interface ScriptEntry {
  name: string;
  bytes: number;
  endMs: number;
}

// Watches the page from its first byte, on the clock that starts with the
// navigation. Cards: the four profile cards are in the document. Avatars: each
// card's avatar box holds the drawn figure; noted in the next animation frame,
// the one that paints it. Given as text: the loader's helpers do not exist in
// the page.
const WATCHER = `
  performance.setResourceTimingBufferSize(2000);
  new MutationObserver((changes, observer) => {
    if (window.cardsAt === undefined && document.querySelectorAll("[data-testid^='profile-card-']").length >= ${CARDS}) {
      window.cardsAt = performance.now();
    }
    const boxes = document.querySelectorAll("[data-testid^='profile-avatar-']");
    if (window.cardsAt === undefined || boxes.length < ${CARDS}) return;
    for (const box of boxes) if (!box.querySelector(".avatar-figure svg path")) return;
    observer.disconnect();
    requestAnimationFrame(() => { window.avatarsAt = performance.now(); });
  }).observe(document, { childList: true, subtree: true, attributes: true });
`;

const median = (values: number[]) => {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.floor(sorted.length / 2)];
};

async function scriptEntries(page: Page): Promise<ScriptEntry[]> {
  // Resource timing in the page itself: nothing waits on a request object
  // that may outlive its context.
  return (await page.evaluate(`performance.getEntriesByType("resource")
      .filter((entry) => new URL(entry.name).pathname.endsWith(".js"))
      .map((entry) => ({ name: entry.name, bytes: entry.decodedBodySize, endMs: entry.responseEnd }))`)) as ScriptEntry[];
}

const load = (entries: ScriptEntry[]): ScriptLoad => ({
  bytes: entries.reduce((sum, entry) => sum + entry.bytes, 0),
  scripts: entries.length,
});

async function settledScripts(page: Page): Promise<ScriptEntry[]> {
  const deadline = Date.now() + SETTLE_LIMIT_MS;
  let entries = await scriptEntries(page);
  let quietSince = Date.now();
  while (Date.now() - quietSince < SETTLE_QUIET_MS && Date.now() < deadline) {
    await new Promise((done) => setTimeout(done, 100));
    const now = await scriptEntries(page);
    if (now.length !== entries.length) quietSince = Date.now();
    entries = now;
  }
  return entries;
}

async function measure(browser: Browser, core: RunningCore): Promise<Sample> {
  const context = await browser.newContext({ viewport: { width: 1280, height: 800 } });
  try {
    const page = await context.newPage();
    await page.addInitScript(WATCHER);
    await page.goto(`http://localhost:${core.port}/f/demo/`);
    await page.waitForFunction("window.avatarsAt !== undefined", undefined, { timeout: 30_000 });
    const [cardsMs, avatarsMs, scriptsRunMs] = (await page.evaluate(`[
      window.cardsAt,
      window.avatarsAt,
      performance.getEntriesByType("navigation")[0].domContentLoadedEventStart,
    ]`)) as number[];
    const settled = await settledScripts(page);
    return {
      cardsMs,
      avatarsMs,
      scriptsRunMs,
      beforeCards: load(settled.filter((entry) => entry.endMs <= cardsMs)),
      settled: load(settled),
    };
  } finally {
    await context.close();
  }
}

const cores: RunningCore[] = [];
const browser = await launchChromium();
try {
  for (const dist of dists) cores.push(await startCore(dist));
  const samples: Sample[][] = dists.map(() => []);
  // Round 0 warms each core's file reads and Chromium's start-up.
  for (let round = 0; round <= runs; round++) {
    for (const [index, core] of cores.entries()) {
      const sample = await measure(browser, core);
      if (round > 0) samples[index].push(sample);
    }
  }
  const ms = (values: number[]) =>
    `median ${median(values).toFixed(0)} ms (min ${Math.min(...values).toFixed(0)}, max ${Math.max(...values).toFixed(0)})`;
  const kb = (loads: ScriptLoad[]) => {
    const bytes = median(loads.map((entry) => entry.bytes));
    return `${(bytes / 1000).toFixed(1)} KB raw in ${median(loads.map((entry) => entry.scripts))} scripts (median)`;
  };
  for (const [index, dist] of dists.entries()) {
    const taken = samples[index];
    console.log(`== ${dist}: ${taken.length} runs (fresh context each, after one warm-up run)`);
    console.log(`profile cards visible:        ${ms(taken.map((sample) => sample.cardsMs))}`);
    console.log(`their avatars drawn:          ${ms(taken.map((sample) => sample.avatarsMs))}`);
    console.log(`main script run (DOMContentLoaded): ${ms(taken.map((sample) => sample.scriptsRunMs))}`);
    console.log(`JavaScript before the cards:  ${kb(taken.map((sample) => sample.beforeCards))}`);
    console.log(`JavaScript, home settled:     ${kb(taken.map((sample) => sample.settled))}`);
  }
  console.log("(served by the stand-in core without compression, as the kiosk hands the files out decompressed)");
} finally {
  await browser.close();
  for (const core of cores) await core.stop();
}
