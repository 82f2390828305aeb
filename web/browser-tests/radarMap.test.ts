// The rain radar's map stays centred on the location at the widget's zoom:
// wheel notches and swipes over it scroll the page, a mouse drag moves
// nothing.
import type { Page } from "playwright-core";
import { describe, expect, it } from "vitest";
import { KIOSK_CONTEXT, useBrowserPage } from "./fixtures";
import { pageScrollTop, pointerOnto } from "./pageScroll";

/** The map's zoom (from its base tiles) and how far the location's dot lies from the map's centre. */
function mapView(page: Page) {
  return page.locator("[data-widget-type='weather.rain-radar'] .leaflet-container").evaluate((container) => {
    const map = container.getBoundingClientRect();
    const dot = container.querySelector(".leaflet-overlay-pane path")!.getBoundingClientRect();
    const zooms = [...container.querySelectorAll<HTMLImageElement>(".leaflet-tile-pane img")].map((tile) => /\/(\d+)\/\d+\/\d+\.png/.exec(tile.src)?.[1]);
    return {
      zoom: zooms.find(Boolean) ?? null,
      offset: Math.round(Math.hypot(dot.left + dot.width / 2 - (map.left + map.width / 2), dot.top + dot.height / 2 - (map.top + map.height / 2))),
    };
  });
}

describe("the rain radar's map", () => {
  const browser = useBrowserPage({ ...KIOSK_CONTEXT, hasTouch: true });

  it("stays centred at its zoom while the wheel, a drag and a swipe over it move only the page", async () => {
    const { page } = browser;
    await browser.open("/");
    const radar = page.locator("[data-widget-type='weather.rain-radar']");
    const map = radar.locator(".leaflet-container");
    // The map loads once the radar comes near the screen; widgets above may still grow meanwhile.
    await expect
      .poll(async () => {
        await radar.scrollIntoViewIfNeeded();
        return radar.locator(".leaflet-overlay-pane path").count();
      })
      .toBeGreaterThan(0);
    await expect.poll(async () => (await mapView(page)).zoom).not.toBeNull();
    const start = await mapView(page);
    expect(start.offset).toBeLessThanOrEqual(2);

    await pointerOnto(page, map);
    let before = await pageScrollTop(page);
    for (let notch = 0; notch < 5; notch++) await page.mouse.wheel(0, -100);
    await expect.poll(() => pageScrollTop(page)).toBeLessThan(before);
    expect(await mapView(page)).toEqual(start);

    let at = await pointerOnto(page, map);
    await page.mouse.down();
    await page.mouse.move(at.x + 150, at.y + 60, { steps: 8 });
    await page.mouse.up();
    expect(await mapView(page)).toEqual(start);

    at = await pointerOnto(page, map);
    before = await pageScrollTop(page);
    // A finger swiping down and a little sideways across the map.
    const cdp = await page.context().newCDPSession(page);
    await cdp.send("Input.dispatchTouchEvent", { type: "touchStart", touchPoints: [{ x: at.x, y: at.y }] });
    for (let step = 1; step <= 10; step++) {
      await cdp.send("Input.dispatchTouchEvent", { type: "touchMove", touchPoints: [{ x: at.x + step * 8, y: at.y + step * 20 }] });
    }
    await cdp.send("Input.dispatchTouchEvent", { type: "touchEnd", touchPoints: [] });
    await expect.poll(() => pageScrollTop(page)).toBeLessThan(before);
    expect(await mapView(page)).toEqual(start);
  });
});
