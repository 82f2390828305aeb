// Widget cards hold their content: nothing of a body reaches out of its card
// (what does not fit scrolls inside it), no card overlaps another, and the
// last item of a long body can be scrolled to, on the home page and on each
// demo profile page at the kiosk's two window sizes.
import type { Page } from "playwright-core";
import { describe, expect, it } from "vitest";
import { KIOSK_CONTEXT, useBrowserPage } from "./fixtures";

const PAGES = ["/", "/profile/user-anna", "/profile/user-jonas", "/profile/user-ben", "/profile/user-lena"];
const CARDS = "[data-testid^='dashboard-widget-'][data-widget-type]";

/** Waits until every body has loaded and the grid stops moving. */
async function dashboardSettled(page: Page) {
  let last = "";
  let steady = 0;
  await expect
    .poll(async () => {
      const now = await page.evaluate((selector) => {
        const cards = [...document.querySelectorAll<HTMLElement>(selector)];
        if (cards.length === 0 || cards.some((card) => /(wird|werden) geladen/.test(card.innerText))) return "loading";
        return cards.map((card) => JSON.stringify(card.getBoundingClientRect())).join();
      }, CARDS);
      steady = now !== "loading" && now === last ? steady + 1 : 0;
      last = now;
      return steady;
    })
    .toBeGreaterThanOrEqual(5);
}

/**
 * Elements drawn outside their card. What a body's own scroll areas and
 * clipping boxes hide does not count; what only the card's frame would cut
 * off does, since it could never be reached.
 */
function spilledContent(page: Page): Promise<string[]> {
  return page.evaluate((selector) => {
    const found: string[] = [];
    for (const card of document.querySelectorAll<HTMLElement>(selector)) {
      const frame = card.getBoundingClientRect();
      for (const element of card.querySelectorAll<HTMLElement>("*")) {
        const box = element.getBoundingClientRect();
        if (box.width === 0 || box.height === 0) continue;
        let { top, bottom, left, right } = box;
        const body = card.querySelector(".widget-content");
        let insideBody = true;
        for (let parent = element.parentElement; parent && parent !== card; parent = parent.parentElement) {
          if (parent === body) insideBody = false;
          const style = getComputedStyle(parent);
          // A scroll area hides nothing for good; a clipping box counts only inside the body.
          const clips = (value: string) => value === "auto" || value === "scroll" || (insideBody && value !== "visible");
          const area = parent.getBoundingClientRect();
          if (clips(style.overflowY)) [top, bottom] = [Math.max(top, area.top), Math.min(bottom, area.bottom)];
          if (clips(style.overflowX)) [left, right] = [Math.max(left, area.left), Math.min(right, area.right)];
        }
        if (bottom <= top || right <= left) continue;
        if (bottom > frame.bottom + 1 || right > frame.right + 1 || left < frame.left - 1) {
          const what = element.dataset.testid ?? `${element.tagName.toLowerCase()} "${element.innerText?.slice(0, 30) ?? ""}"`;
          found.push(`${card.dataset.testid}: ${what} ends ${Math.round(bottom - frame.bottom)} px below, ${Math.round(right - frame.right)} px right of its card`);
          break;
        }
      }
    }
    return found;
  }, CARDS);
}

/** Pairs of grid items whose boxes overlap. */
function overlappingCards(page: Page): Promise<string[]> {
  return page.evaluate((selector) => {
    const boxes = [...document.querySelectorAll<HTMLElement>(selector)].map((card) => ({ id: card.dataset.testid, box: card.getBoundingClientRect() }));
    const found: string[] = [];
    boxes.forEach((a, index) => {
      for (const b of boxes.slice(index + 1)) {
        const apart = a.box.bottom <= b.box.top + 1 || b.box.bottom <= a.box.top + 1 || a.box.right <= b.box.left + 1 || b.box.right <= a.box.left + 1;
        if (!apart) found.push(`${a.id} overlaps ${b.id}`);
      }
    });
    return found;
  }, CARDS);
}

/** Scrolls a card's body with the mouse wheel, as a finger would, until the item shows inside the card. */
async function scrollsToItem(page: Page, widgetType: string, itemSelector: string) {
  const card = page.locator(`${CARDS}[data-widget-type='${widgetType}']`);
  await card.scrollIntoViewIfNeeded();
  const item = card.locator(itemSelector).last();
  const box = (await card.boundingBox())!;
  const viewport = page.viewportSize()!;
  await page.mouse.move(box.x + box.width / 2, Math.min(box.y + box.height - 20, viewport.height - 20));
  const visible = () =>
    item.evaluate((element, cardSelector) => {
      const { left, top, width, height } = element.getBoundingClientRect();
      const hit = document.elementFromPoint(left + width / 2, top + height / 2);
      return Boolean(hit && element.contains(hit) && hit.closest(cardSelector));
    }, CARDS);
  for (let step = 0; step < 40 && !(await visible()); step++) await page.mouse.wheel(0, 120);
  return visible();
}

describe.each([
  { width: 1280, height: 800 },
  { width: 960, height: 640 },
])("widget cards at $width x $height", (viewport) => {
  const browser = useBrowserPage({ ...KIOSK_CONTEXT, viewport });

  it("keep their content inside, never overlap, and let long bodies scroll to their last item", async () => {
    const { page } = browser;
    const found: string[] = [];
    for (const path of PAGES) {
      await browser.open(path);
      await dashboardSettled(page);
      for (const problem of [...(await spilledContent(page)), ...(await overlappingCards(page))]) found.push(`${path}: ${problem}`);
    }
    expect(found).toEqual([]);

    await browser.open("/");
    await dashboardSettled(page);
    expect(await scrollsToItem(page, "football.matches", "[data-testid='football-quota']")).toBe(true);
    expect(await scrollsToItem(page, "notes.board", "[data-testid^='note-text-']")).toBe(true);
    await browser.open("/profile/user-ben");
    await dashboardSettled(page);
    expect(await scrollsToItem(page, "timetable.webuntis", "[data-testid^='webuntis-lesson-']")).toBe(true);
  });
});
