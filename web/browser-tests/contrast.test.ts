// Text stays readable: a dark profile background darkens the page, not its
// cards, so text inside Ben's cards keeps a contrast of at least 4.5 against
// the card, and so do the page's own buttons against what they are drawn on;
// on the home page the same holds for every widget type.
import type { Page } from "playwright-core";
import { describe, expect, it } from "vitest";
import { signedInApi } from "./core";
import { KIOSK_CONTEXT, useBrowserPage } from "./fixtures";
import { goInside, signInWithPin } from "./session";

/**
 * Texts whose contrast lies below 4.5: every text inside the cards, measured
 * against the card's own colours, and every button of the page outside the
 * cards, measured against what lies behind it.
 */
function lowContrast(page: Page): Promise<string[]> {
  return page.evaluate(() => {
    const canvas = document.createElement("canvas").getContext("2d", { willReadFrequently: true })!;
    /** Any CSS colour as sRGB channels 0..255 and an alpha 0..1, as the browser paints it. */
    const rgba = (color: string) => {
      canvas.clearRect(0, 0, 1, 1);
      canvas.fillStyle = "#000";
      canvas.fillStyle = color;
      canvas.fillRect(0, 0, 1, 1);
      const [r, g, b, a] = canvas.getImageData(0, 0, 1, 1).data;
      return { r, g, b, a: a / 255 };
    };
    type Rgba = ReturnType<typeof rgba>;
    const over = (top: Rgba, below: Rgba): Rgba => ({
      r: top.r * top.a + below.r * (1 - top.a),
      g: top.g * top.a + below.g * (1 - top.a),
      b: top.b * top.a + below.b * (1 - top.a),
      a: 1,
    });
    const luminance = ({ r, g, b }: Rgba) => {
      const channel = (value: number) => {
        const c = value / 255;
        return c <= 0.04045 ? c / 12.92 : ((c + 0.055) / 1.055) ** 2.4;
      };
      return 0.2126 * channel(r) + 0.7152 * channel(g) + 0.0722 * channel(b);
    };
    const contrast = (a: Rgba, b: Rgba) => {
      const [light, dark] = [luminance(a), luminance(b)].sort((x, y) => y - x);
      return (light + 0.05) / (dark + 0.05);
    };
    /** The colour behind an element: its own and its ancestors' backgrounds, laid over each other. */
    const backdrop = (element: Element): Rgba => {
      const layers: Rgba[] = [];
      for (let node: Element | null = element; node; node = node.parentElement) {
        const layer = rgba(getComputedStyle(node).backgroundColor);
        if (layer.a > 0) layers.push(layer);
        if (layer.a >= 1) break;
      }
      return layers.reduceRight<Rgba>((below, top) => over(top, below), { r: 255, g: 255, b: 255, a: 1 });
    };
    const opacity = (element: Element, upTo: Element | null) => {
      let product = 1;
      for (let node: Element | null = element; node && node !== upTo; node = node.parentElement) product *= Number(getComputedStyle(node).opacity);
      return product;
    };
    const textColour = (element: Element, upTo: Element | null) => {
      const own = rgba(getComputedStyle(element).color);
      return { ...own, a: own.a * opacity(element, upTo) };
    };
    const found: string[] = [];
    const check = (element: Element, scope: Element | null, label: string) => {
      const background = backdrop(element);
      const text = over(textColour(element, scope), background);
      const ratio = contrast(text, background);
      if (ratio < 4.5) found.push(`${label} "${(element as HTMLElement).innerText.trim().slice(0, 40)}": ${ratio.toFixed(2)}`);
    };

    const cards = [...document.querySelectorAll("[data-widget-type], [data-testid='profile-tomorrow-card']")];
    for (const card of cards) {
      for (const element of card.querySelectorAll("*")) {
        const hasText = [...element.childNodes].some((node) => node.nodeType === Node.TEXT_NODE && node.textContent!.trim() !== "");
        if (!hasText || element.closest(":disabled") || element.getBoundingClientRect().width === 0) continue;
        check(element, card.parentElement, (card as HTMLElement).dataset.testid ?? "card");
      }
    }
    const page = document.querySelector("[data-testid='profile-page']");
    for (const button of page?.querySelectorAll("button") ?? []) {
      if (cards.some((card) => card.contains(button)) || button.disabled || button.innerText.trim() === "") continue;
      check(button, null, "button");
    }
    return found;
  });
}

/** Resolves once every widget body has been drawn: none still shows its loading text. */
async function widgetsDrawn(page: Page) {
  await expect
    .poll(() =>
      page.evaluate(() => {
        const cards = [...document.querySelectorAll<HTMLElement>("[data-widget-type]")];
        return cards.length > 0 && cards.every((card) => !/(wird|werden) geladen/.test(card.innerText));
      }),
    )
    .toBe(true);
}

describe("text contrast", () => {
  const browser = useBrowserPage(KIOSK_CONTEXT);

  it("on a black profile background leaves Ben's cards their colours and keeps the page's buttons readable", async () => {
    const { page, coreOrigin } = browser;
    await (await signedInApi(coreOrigin))("PATCH", "/users/user-ben/presentation", { backgroundColor: "#000000" });
    await browser.open("/");
    await signInWithPin(page, "user-anna", "1234");
    await goInside(page, "/profile/user-ben");
    await expect.poll(() => page.getByTestId("profile-page").getAttribute("data-dark")).toBe("true");
    await widgetsDrawn(page);
    expect(await page.getByTestId("profile-presentation-button").isVisible()).toBe(true);
    expect(await lowContrast(page)).toEqual([]);
  });

  it("keeps the text of every widget type readable on the home page", async () => {
    const { page } = browser;
    await browser.open("/");
    await signInWithPin(page, "user-anna", "1234");
    await widgetsDrawn(page);
    expect(await lowContrast(page)).toEqual([]);
  });
});
