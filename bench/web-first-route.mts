// Time from navigation to the kiosk home rendered with its profile cards in
// headless Chromium, and the JavaScript transferred for it, against the
// stand-in core serving web/dist under /f/demo/. Every run uses a fresh browser context, so
// nothing comes from a cache. Run through web-first-route.bench.sh.
import { join, resolve } from "node:path";
import { launchChromium } from "../web/browser-tests/browser.ts";
import { startCore } from "../web/browser-tests/core.ts";

const runs = Number(process.argv[2] ?? 10);
const webDist = resolve(import.meta.dirname, "..", "web", "dist");

interface Sample {
  firstRouteMs: number;
  /** The module script parsed and run (DOMContentLoaded waits for it). */
  scriptsRunMs: number;
  scriptBytes: number;
  scripts: number;
}

const median = (values: number[]) => {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.floor(sorted.length / 2)];
};

const core = await startCore(webDist);
const browser = await launchChromium();
try {
  const samples: Sample[] = [];
  for (let run = 0; run <= runs; run++) {
    const context = await browser.newContext();
    const page = await context.newPage();
    // Noted in the page at the moment the home shows its profile cards (the
    // demo family's four), on the clock that starts with the navigation.
    // Given as text: the loader's function-name helpers do not exist in the page.
    await page.addInitScript(`
      new MutationObserver((changes, observer) => {
        if (document.querySelectorAll("[data-testid^='profile-card-']").length < 4) return;
        window.firstRouteAt = performance.now();
        observer.disconnect();
      }).observe(document, { childList: true, subtree: true });
    `);
    const scripts: Promise<number>[] = [];
    page.on("requestfinished", (request) => {
      if (request.resourceType() === "script") scripts.push(request.sizes().then((sizes) => sizes.responseBodySize + sizes.responseHeadersSize));
    });
    await page.goto(`http://localhost:${core.port}/f/demo/`);
    await page.waitForFunction("window.firstRouteAt !== undefined");
    const firstRouteMs = (await page.evaluate("window.firstRouteAt")) as number;
    const scriptsRunMs = (await page.evaluate(
      'performance.getEntriesByType("navigation")[0].domContentLoadedEventStart',
    )) as number;
    const sizes = await Promise.all(scripts);
    // The first run warms the core's file reads and Chromium's start-up.
    if (run > 0) samples.push({ firstRouteMs, scriptsRunMs, scriptBytes: sizes.reduce((a, b) => a + b, 0), scripts: sizes.length });
    await context.close();
  }
  const times = samples.map((sample) => sample.firstRouteMs);
  console.log(`runs: ${samples.length} (fresh context each, after one warm-up run)`);
  console.log(
    `navigation to the home with its profile cards: median ${median(times).toFixed(1)} ms, min ${Math.min(...times).toFixed(1)} ms, max ${Math.max(...times).toFixed(1)} ms`,
  );
  const scriptsRun = samples.map((sample) => sample.scriptsRunMs);
  console.log(`  of which until the main script has run (DOMContentLoaded): median ${median(scriptsRun).toFixed(1)} ms`);
  const bytes = samples[0].scriptBytes;
  console.log(`JavaScript transferred: ${samples[0].scripts} script(s), ${bytes} bytes (${(bytes / 1024).toFixed(1)} KiB, uncompressed, with headers)`);
  console.log(`(${join("web", "dist")} served by the stand-in core without compression, as the kiosk hands it out decompressed)`);
} finally {
  await browser.close();
  await core.stop();
}
