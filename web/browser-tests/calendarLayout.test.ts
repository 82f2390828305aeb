// The calendar's sticky headers stick: while the week scrolls, the row of
// days stays at the top of the calendar's scroll area and the hour column at
// its left edge, on the calendar page and in the calendar widget.
import type { Locator, Page } from "playwright-core";
import { describe, expect, it } from "vitest";
import { KIOSK_CONTEXT, KIOSK_WINDOW_SIZES, useBrowserPage } from "./fixtures";
import { pointerOnto } from "./pageScroll";

/** Whether the day row and the hour column stand at the scroll area's top and left edge after scrolling it with the wheel. */
async function offsetsAfterScrolling(page: Page, area: Locator, dx: number, dy: number) {
  await pointerOnto(page, area);
  await page.mouse.wheel(dx, dy);
  await expect.poll(() => area.evaluate((element) => element.scrollTop + element.scrollLeft)).toBeGreaterThan(0);
  return area.evaluate((element) => {
    const edge = element.getBoundingClientRect();
    const dayRow = element.querySelector<HTMLElement>("[data-testid^='calendar-day-header-']")!.getBoundingClientRect();
    const hourLabel = element.querySelector<HTMLElement>("[data-testid^='calendar-hour-label-']")!.getBoundingClientRect();
    // Within the grid's 1 px border of the scroll area's edge.
    const near = (distance: number) => Math.abs(distance) <= 1;
    return { scrolled: [element.scrollLeft, element.scrollTop], dayRowAtTop: near(dayRow.top - edge.top), hourColumnAtLeft: near(hourLabel.left - edge.left) };
  });
}

describe.each(KIOSK_WINDOW_SIZES)("the calendar at $width x $height", (viewport) => {
  const browser = useBrowserPage({ ...KIOSK_CONTEXT, viewport });

  it("keeps the day row at the top while the hours scroll, on the page and in the widget", async () => {
    const { page } = browser;
    await browser.open("/calendar");
    const pageArea = page.getByTestId("calendar-scroll-area");
    expect(await offsetsAfterScrolling(page, pageArea, 0, 400)).toMatchObject({ dayRowAtTop: true, hourColumnAtLeft: true });

    await browser.open("/profile/user-anna");
    const widgetArea = page.locator("[data-widget-type='calendar.view'] [data-testid='calendar-scroll-area']");
    expect(await offsetsAfterScrolling(page, widgetArea, 0, 300)).toMatchObject({ dayRowAtTop: true, hourColumnAtLeft: true });
  });
});

describe("the calendar in a narrow window", () => {
  const browser = useBrowserPage({ ...KIOSK_CONTEXT, viewport: { width: 720, height: 640 } });

  it("keeps the hour column at the left while the days scroll sideways", async () => {
    const { page } = browser;
    await browser.open("/calendar");
    const offsets = await offsetsAfterScrolling(page, page.getByTestId("calendar-scroll-area"), 300, 200);
    expect(offsets.scrolled[0]).toBeGreaterThan(0);
    expect(offsets).toMatchObject({ dayRowAtTop: true, hourColumnAtLeft: true });
  });
});
