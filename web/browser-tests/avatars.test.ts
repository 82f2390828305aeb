// Our own avatar shapes (oval glasses, wreath, fringe, the mouths the
// illustration library lacks) are drawn above the library's figure, so they
// show: a point inside each of them hits the shape, not the figure below.
import type { Page } from "playwright-core";
import { describe, expect, it } from "vitest";
import { signedInApi } from "./core";
import { KIOSK_CONTEXT, useBrowserPage } from "./fixtures";

// Oval glasses, a wreath and a side smile; a fringe and a whistling mouth.
const WREATH_AND_GLASSES = "07f101050607290";
const FRINGE_AND_WHISTLING = "07i0010506072e0";

/** For each own filled shape in the profile's header avatar: whether a point inside one of its parts hits it. */
function extrasOnTop(page: Page): Promise<Record<string, boolean>> {
  return page.getByTestId("profile-header-avatar").evaluate((avatar) => {
    const shown: Record<string, boolean> = {};
    for (const extra of avatar.querySelectorAll<SVGElement>("[data-avatar-extra]")) {
      const shapes = [extra, ...extra.querySelectorAll<SVGElement>("*")].filter((shape) => (shape.getAttribute("fill") ?? "black") !== "none");
      // A line alone (the side smile) has no inside to hit.
      if (shapes.length === 0) continue;
      shown[extra.dataset.avatarExtra!] = shapes.some((shape) => {
        const box = shape.getBoundingClientRect();
        return document.elementFromPoint(box.left + box.width / 2, box.top + box.height / 2)?.closest("[data-avatar-extra]") === extra;
      });
    }
    return shown;
  });
}

describe("avatars", () => {
  const browser = useBrowserPage(KIOSK_CONTEXT);

  it.each([
    ["user-ben", WREATH_AND_GLASSES, { LongHairWreath: true, Oval: true }],
    ["user-lena", FRINGE_AND_WHISTLING, { LongHairFringe: true, Whistling: true }],
  ])("draw %s's own shapes above the figure", async (userId, avatar, expected) => {
    const { page, coreOrigin } = browser;
    await (await signedInApi(coreOrigin))("PATCH", `/users/${userId}/presentation`, { avatar });
    await browser.open(`/profile/${userId}`);
    await expect.poll(() => page.getByTestId("profile-header-avatar").locator("[data-avatar-extra]").count()).toBeGreaterThan(0);
    // The figure's pieces load after the extras: wait until its face is drawn too.
    await expect.poll(() => page.getByTestId("profile-header-avatar").locator(".avatar-figure path").count()).toBeGreaterThan(10);
    await expect.poll(() => extrasOnTop(page)).toEqual(expected);
  });
});
