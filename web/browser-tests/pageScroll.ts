// Pages scroll inside the frame's page area, below the bar with the account
// badge, not in the window: tests scroll and read that area.
import type { Locator, Page } from "playwright-core";

const SCROLLER = '[data-testid="page-scroller"]';

/** How far the page area is scrolled down, in pixels. */
export function pageScrollTop(page: Page): Promise<number> {
  return page.evaluate((selector) => (document.querySelector(selector) ?? document.scrollingElement)?.scrollTop ?? 0, SCROLLER);
}

/** Scrolls the page area by some pixels at once (negative: up). */
export async function scrollPageBy(page: Page, pixels: number): Promise<void> {
  await page.evaluate(
    ([selector, by]) => (document.querySelector(selector as string) ?? document.scrollingElement)?.scrollBy({ top: by as number, behavior: "instant" }),
    [SCROLLER, pixels] as const,
  );
}

/** Brings an element into view and rests the mouse on its middle, where a wheel or a drag starts; returns that point. */
export async function pointerOnto(page: Page, element: Locator): Promise<{ x: number; y: number }> {
  await element.scrollIntoViewIfNeeded();
  const box = await element.boundingBox();
  if (!box) throw new Error("the element is not drawn");
  const middle = { x: box.x + box.width / 2, y: box.y + box.height / 2 };
  await page.mouse.move(middle.x, middle.y);
  return middle;
}
