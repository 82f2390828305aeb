import type { Page } from "playwright-core";
import { describe, expect, it } from "vitest";
import { signedInApi } from "./core";
import { KIOSK_CONTEXT, useBrowserPage } from "./fixtures";
import { pageScrollTop, scrollPageBy } from "./pageScroll";
import { signInWithPin } from "./session";

const widgetCards = (page: Page) => page.locator("[data-testid^='dashboard-widget-'][data-widget-type]");

/** Widget ids in the order they stand on the screen. */
async function widgetIdsFromTop(page: Page) {
  const boxes = await widgetCards(page).evaluateAll((cards) =>
    cards.map((card) => ({ id: card.getAttribute("data-testid")!.replace("dashboard-widget-", ""), top: card.getBoundingClientRect().top })),
  );
  return boxes.sort((a, b) => a.top - b.top).map((box) => box.id);
}

describe("dashboard editing", () => {
  const browser = useBrowserPage(KIOSK_CONTEXT);

  it("adds from the catalogue and discards, then drags the last widget to the top and publishes it there", async () => {
    const { page, core } = browser;
    await browser.open("/");
    await expect.poll(() => widgetCards(page).count()).toBe(16);
    await signInWithPin(page, "user-anna", "1234");

    const count = page.getByTestId("dashboard-widget-count-label");
    await page.getByTestId("dashboard-edit-button").click();
    await expect.poll(() => page.getByTestId("dashboard-edit-mode-indicator").isVisible()).toBe(true);
    await expect.poll(() => count.textContent()).toBe("16 Widgets");
    await page.getByTestId("widget-add-button").click();
    await page.getByTestId("widget-catalog-item-notes.board").click();
    await expect.poll(() => count.textContent()).toBe("17 Widgets");
    // The catalogue closes once the add and the refresh after it are done, which may end after the count shows.
    await expect.poll(() => page.getByTestId("widget-catalog-dialog").count()).toBe(0);
    await page.getByTestId("dashboard-discard-button").click();
    await expect.poll(() => page.getByTestId("dashboard-edit-button").isVisible()).toBe(true);
    await expect.poll(() => widgetCards(page).count()).toBe(16);

    await page.getByTestId("dashboard-edit-button").click();
    await expect.poll(() => count.textContent()).toBe("16 Widgets");
    await expect.poll(async () => (await widgetIdsFromTop(page)).length).toBe(16);
    const before = await widgetIdsFromTop(page);
    const last = before[before.length - 1];

    // Drag the last widget by its handle up to the top, scrolling the page along.
    const handle = page.getByTestId(`dashboard-widget-${last}`).locator(".widget-drag-handle");
    await handle.scrollIntoViewIfNeeded();
    const start = (await handle.boundingBox())!;
    const x = start.x + start.width / 2;
    let y = start.y + start.height / 2;
    await page.mouse.move(x, y);
    await page.mouse.down();
    await page.mouse.move(x, y - 10, { steps: 3 });
    for (let scrolled = 0; scrolled < 20 && (await pageScrollTop(page)) > 0; scrolled++) {
      await scrollPageBy(page, -400);
      y = Math.max(60, y - 20);
      await page.mouse.move(x, y, { steps: 2 });
    }
    const gridTop = (await page.getByTestId("dashboard-grid").locator(".react-grid-layout").boundingBox())!.y;
    await page.mouse.move(x, gridTop + 5, { steps: 5 });
    await page.mouse.up();
    await expect.poll(async () => (await widgetIdsFromTop(page))[0]).toBe(last);
    // The moved widget and the widgets it pushed down are all written back.
    await expect
      .poll(async () => (await core.requests()).filter((entry) => entry.method === "PUT" && entry.path.endsWith("/position")))
      .toEqual(expect.arrayContaining([expect.objectContaining({ path: `/api/v1/widgets/${last}/position`, body: { position: expect.objectContaining({ x: 0, y: 0, w: 12 }) } })]));
    expect((await core.requests()).filter((entry) => entry.method === "PUT" && entry.path.endsWith("/position")).length).toBeGreaterThan(1);

    await page.getByTestId("dashboard-publish-button").click();
    await expect.poll(() => page.getByTestId("dashboard-edit-button").isVisible()).toBe(true);
    await page.reload();
    await expect.poll(() => widgetCards(page).count()).toBe(16);
    await expect.poll(async () => (await widgetIdsFromTop(page))[0]).toBe(last);
  });

  it("shows a new editing round's draft only once it has arrived, after a discard and after a publish", async () => {
    const { page } = browser;
    await browser.open("/");
    await expect.poll(() => widgetCards(page).count()).toBe(16);
    await signInWithPin(page, "user-anna", "1234");
    const count = page.getByTestId("dashboard-widget-count-label");
    const draftIds = async () => (await widgetIdsFromTop(page)).sort();

    // The draft of each new round waits for the test to let it through.
    let holdDrafts = false;
    const held: Array<() => void> = [];
    await page.route(/\/api\/v1\/dashboard-layouts\?.*status=DRAFT/, async (route) => {
      if (holdDrafts) await new Promise<void>((release) => held.push(release));
      await route.continue();
    });
    const releaseDrafts = () => {
      holdDrafts = false;
      for (const release of held.splice(0)) release();
    };

    await page.getByTestId("dashboard-edit-button").click();
    await expect.poll(() => count.textContent()).toBe("16 Widgets");
    await page.getByTestId("widget-add-button").click();
    await page.getByTestId("widget-catalog-item-notes.board").click();
    await expect.poll(() => count.textContent()).toBe("17 Widgets");
    const discarded = await draftIds();
    await page.getByTestId("dashboard-discard-button").click();
    await expect.poll(() => page.getByTestId("dashboard-edit-button").isVisible()).toBe(true);

    holdDrafts = true;
    await page.getByTestId("dashboard-edit-button").click();
    await expect.poll(() => held.length).toBe(1);
    expect(await count.textContent()).toBe("0 Widgets");
    expect(await widgetCards(page).count()).toBe(0);
    releaseDrafts();
    await expect.poll(() => count.textContent()).toBe("16 Widgets");
    const second = await draftIds();
    expect(second.filter((id) => discarded.includes(id))).toEqual([]);

    await page.getByTestId("dashboard-publish-button").click();
    await expect.poll(() => page.getByTestId("dashboard-edit-button").isVisible()).toBe(true);
    // The published widgets are the family's live ones now: the next round must not show them as its draft.
    await expect.poll(async () => (await draftIds()).join()).toBe(second.join());
    holdDrafts = true;
    await page.getByTestId("dashboard-edit-button").click();
    await expect.poll(() => held.length).toBe(1);
    expect(await page.getByTestId("dashboard-edit-mode-indicator").isVisible()).toBe(true);
    expect(await widgetCards(page).count()).toBe(0);
    releaseDrafts();
    await expect.poll(() => count.textContent()).toBe("16 Widgets");
    expect((await draftIds()).filter((id) => second.includes(id))).toEqual([]);
  });

  it("says so when another device published the draft meanwhile, and loads the current draft on request", async () => {
    const { page, coreOrigin } = browser;
    await browser.open("/");
    await expect.poll(() => widgetCards(page).count()).toBe(16);
    await signInWithPin(page, "user-anna", "1234");
    const count = page.getByTestId("dashboard-widget-count-label");
    await page.getByTestId("dashboard-edit-button").click();
    await expect.poll(() => count.textContent()).toBe("16 Widgets");

    // Another kiosk adds a note board to the same draft and publishes it.
    const api = await signedInApi(coreOrigin);
    await api("POST", "/dashboard-layouts/widgets", { scope: { type: "FAMILY" }, widget: { widgetType: "notes.board" } });
    await api("POST", "/dashboard-layouts/publish", { type: "FAMILY" });

    await page.getByTestId("dashboard-publish-button").click();
    const conflict = page.getByTestId("dashboard-conflict");
    await expect.poll(() => conflict.locator("span").textContent()).toBe("Dieser Entwurf wurde inzwischen auf einem anderen Gerät gespeichert oder verworfen.");
    expect(await page.getByTestId("dashboard-edit-mode-indicator").isVisible()).toBe(true);

    await page.getByTestId("dashboard-load-draft-button").click();
    await expect.poll(() => count.textContent()).toBe("17 Widgets");
    expect(await conflict.count()).toBe(0);
    await page.getByTestId("dashboard-publish-button").click();
    await expect.poll(() => page.getByTestId("dashboard-edit-button").isVisible()).toBe(true);
    await expect.poll(() => widgetCards(page).count()).toBe(17);
  });
});
