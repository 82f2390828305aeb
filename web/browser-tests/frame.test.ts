// The frame leaves every page its room: nothing a test can address lies
// under the account badge (or the home toolbar that carries it), on any
// route, at the kiosk's two window sizes, before and after a little scrolling.
import type { Page } from "playwright-core";
import { describe, expect, it } from "vitest";
import { demoRoutes } from "../src/testing/demoRoutes";
import { KIOSK_CONTEXT, KIOSK_WINDOW_SIZES, useBrowserPage } from "./fixtures";
import { scrollPageBy } from "./pageScroll";
import { goInside, signInWithPin } from "./session";
import { untilSteady } from "./settled";

/** One demo path of each route in the application's route tables, so that a new page is checked too. */
const ROUTES = demoRoutes()
  .filter((entry, index, all) => all.findIndex((other) => other.route === entry.route) === index)
  .map((entry) => entry.path);

const BADGES = '[data-testid="account-login-badge"], [data-testid="home-action-toolbar"]';

/** Waits until nothing is loading and the page stops adding elements, so that the check sees the page as drawn. */
function settled(page: Page) {
  return untilSteady(() =>
    page.evaluate(() =>
      document.querySelector('[aria-busy="true"]') ? null : `${document.querySelectorAll("[data-testid]").length}:${document.body.innerText.length}`,
    ),
  );
}

/**
 * Every element with a test id whose centre is on screen and inside all its
 * clipping ancestors, yet hit-tests to the badge.
 */
function coveredByBadge(page: Page): Promise<string[]> {
  return page.evaluate((badgeSelector) => {
    const covered: string[] = [];
    for (const element of document.querySelectorAll<HTMLElement>("[data-testid]")) {
      // The badge itself, what holds it (the frame) and dialogs above everything do not count.
      if (element.closest(badgeSelector) || element.querySelector(badgeSelector) || element.closest("[data-modal-card]")) continue;
      const box = element.getBoundingClientRect();
      if (box.width === 0 || box.height === 0) continue;
      const x = box.left + box.width / 2;
      const y = box.top + box.height / 2;
      if (x < 0 || y < 0 || x >= innerWidth || y >= innerHeight) continue;
      let clipped = false;
      for (let parent = element.parentElement; parent && !clipped; parent = parent.parentElement) {
        const style = getComputedStyle(parent);
        if (style.overflowX === "visible" && style.overflowY === "visible") continue;
        const clip = parent.getBoundingClientRect();
        clipped = x < clip.left || x > clip.right || y < clip.top || y > clip.bottom;
      }
      if (clipped) continue;
      if (document.elementFromPoint(x, y)?.closest(badgeSelector)) covered.push(element.dataset.testid ?? "");
    }
    return covered;
  }, BADGES);
}

describe.each(KIOSK_WINDOW_SIZES)("the frame at $width x $height", (viewport) => {
  const browser = useBrowserPage({ ...KIOSK_CONTEXT, viewport });

  it("keeps every addressed element of every route out from under the account badge, also after scrolling", async () => {
    const { page } = browser;
    await browser.open("/calendar");
    await signInWithPin(page, "user-anna", "1234");
    const found: string[] = [];
    for (const route of ROUTES) {
      await goInside(page, route);
      await expect.poll(() => page.locator(BADGES).first().isVisible()).toBe(true);
      await settled(page);
      for (const scroll of [0, 40]) {
        if (scroll) await scrollPageBy(page, scroll);
        for (const id of await coveredByBadge(page)) found.push(`${route} at ${scroll} px: ${id}`);
      }
    }
    expect(found).toEqual([]);
  });
});
