// The page's clock in a browser test, once the test has installed it.
import type { Page } from "playwright-core";

/**
 * Stops the page's clock shortly after now, so that the test moves time by hand from there on. Timers due
 * by then run once on the way; a poll among them is in flight when this resolves.
 */
export async function pauseClock(page: Page): Promise<void> {
  const now = await page.evaluate(() => Date.now());
  await page.clock.pauseAt(now + 1000);
}
