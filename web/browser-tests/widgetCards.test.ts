// Widget cards hold their content: nothing of a body reaches out of its card
// (what does not fit scrolls inside it), no card overlaps another, and the
// last item of a long body can be scrolled to, on the home page and on each
// demo profile page at the kiosk's two window sizes.
import type { Locator, Page } from "playwright-core";
import { describe, expect, it } from "vitest";
import { signedInApi } from "./core";
import { KIOSK_CONTEXT, KIOSK_WINDOW_SIZES, useBrowserPage } from "./fixtures";
import { untilSteady } from "./settled";

const LONG_WORD = "Donaudampfschifffahrtsgesellschaftskapitänsmützenabzeichen".repeat(3).slice(0, 160);

const PAGES = ["/", "/profile/user-anna", "/profile/user-jonas", "/profile/user-ben", "/profile/user-lena"];
const CARDS = "[data-testid^='dashboard-widget-'][data-widget-type]";

/** Waits until every body has loaded and the grid stops moving. */
function dashboardSettled(page: Page) {
  return untilSteady(() =>
    page.evaluate((selector) => {
      const cards = [...document.querySelectorAll<HTMLElement>(selector)];
      if (cards.length === 0 || cards.some((card) => /(wird|werden) geladen/.test(card.innerText))) return null;
      return cards.map((card) => JSON.stringify(card.getBoundingClientRect())).join();
    }, CARDS),
  );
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

describe.each(KIOSK_WINDOW_SIZES)("widget cards at $width x $height", (viewport) => {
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

  it("wrap long words: a task title and a subject stay inside their cards, clear of the star badge and the claim button", async () => {
    const { page, coreOrigin } = browser;
    const api = await signedInApi(coreOrigin);
    const today = new Date().toISOString();
    const own = await api<{ id: string }>("POST", "/tasks", { title: LONG_WORD, assigneeIds: ["user-ben"], verificationRequired: true, stars: 3, dueAt: null, startsAt: today });
    const shared = await api<{ id: string }>("POST", "/tasks", { title: LONG_WORD, assigneeIds: ["user-ben", "user-lena"], verificationRequired: false, stars: 0, dueAt: null, startsAt: today });
    await api("PATCH", "/timetable-entries/tt-ben-v1-monday-0", { subject: LONG_WORD.slice(0, 120) });

    await browser.open("/profile/user-ben");
    await dashboardSettled(page);
    expect(await spilledContent(page)).toEqual([]);
    const apart = async (a: Locator, b: Locator) => {
      const [one, two] = [(await a.boundingBox())!, (await b.boundingBox())!];
      return one.x + one.width <= two.x || two.x + two.width <= one.x || one.y + one.height <= two.y || two.y + two.height <= one.y;
    };
    const ownRow = page.getByTestId(`task-row-${own.id}`);
    expect(await apart(ownRow.getByText(LONG_WORD), page.getByTestId(`task-stars-${own.id}`))).toBe(true);
    const sharedRow = page.getByTestId(`claimable-task-${shared.id}`);
    expect(await apart(sharedRow.getByText(LONG_WORD), page.getByTestId(`claimable-task-claim-${shared.id}`))).toBe(true);
    const subject = page.getByTestId("timetable-cell-label-MONDAY-0");
    const cell = (await subject.evaluate((label) => JSON.stringify(label.parentElement!.getBoundingClientRect()))) as string;
    const [label, box] = [(await subject.boundingBox())!, JSON.parse(cell) as { right: number }];
    expect(label.x + label.width).toBeLessThanOrEqual(box.right + 1);
  });
});
