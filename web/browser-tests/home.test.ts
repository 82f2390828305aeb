import { describe, expect, it } from "vitest";
import { KIOSK_CONTEXT, useBrowserPage } from "./fixtures";

describe("kiosk home", () => {
  const browser = useBrowserPage(KIOSK_CONTEXT);

  it("shows the profile cards in German order with their avatars, and the family dashboard in stored-row order", async () => {
    const { page } = browser;
    await browser.open("/");
    const cards = page.locator("[data-testid^='profile-card-']");
    await expect.poll(() => cards.count()).toBe(4);
    expect(await cards.evaluateAll((links) => links.map((link) => link.getAttribute("data-testid")))).toEqual([
      "profile-card-user-anna",
      "profile-card-user-ben",
      "profile-card-user-jonas",
      "profile-card-user-lena",
    ]);
    for (const id of ["user-anna", "user-ben", "user-jonas", "user-lena"]) {
      await expect.poll(() => page.locator(`[data-testid='profile-avatar-${id}'] svg`).count()).toBeGreaterThan(0);
    }

    // Every widget type of the demo family, stacked in the order of the stored rows without overlap.
    const dashboard = (await (await page.request.get(`${browser.coreOrigin}/api/v1/dashboard/family`)).json()).data as {
      widgets: Array<{ id: string; widgetType: string; position: { y: number }; createdAt: string }>;
    };
    expect(new Set(dashboard.widgets.map((widget) => widget.widgetType)).size).toBe(16);
    const expected = [...dashboard.widgets]
      .sort((a, b) => a.position.y - b.position.y || a.createdAt.localeCompare(b.createdAt))
      .map((widget) => widget.id);
    const widgets = page.locator("[data-testid^='dashboard-widget-'][data-widget-type]");
    await expect.poll(() => widgets.count()).toBe(16);
    const boxes = await widgets.evaluateAll((cards) =>
      cards.map((card) => {
        const box = card.getBoundingClientRect();
        return { id: card.getAttribute("data-testid")!.replace("dashboard-widget-", ""), top: box.top, bottom: box.bottom };
      }),
    );
    const byTop = [...boxes].sort((a, b) => a.top - b.top);
    expect(byTop.map((box) => box.id)).toEqual(expected);
    for (let i = 1; i < byTop.length; i++) expect(byTop[i].top).toBeGreaterThanOrEqual(byTop[i - 1].bottom);

    await expect.poll(() => page.locator("[data-testid='profile-avatar-user-lena'] svg [mask]").count()).toBeGreaterThan(0);
    const duplicates = await page.evaluate(() => {
      const ids = [...document.querySelectorAll("[id]")].map((element) => element.id);
      return ids.filter((id, index) => ids.indexOf(id) !== index);
    });
    expect(duplicates).toEqual([]);
  });

  it("sets up the first family: the PIN decides the button, saving shows the parent's card", async () => {
    const { page, core } = browser;
    await core.reset({ family: false });
    await browser.open("/");
    const save = page.getByTestId("setup-save-button");
    const pin = page.getByTestId("setup-parent-pin-input");
    await expect.poll(() => save.isVisible()).toBe(true);
    for (const [value, enabled] of [["123", false], ["123456789", false], ["1234", true]] as const) {
      await pin.fill(value);
      expect(await save.isEnabled()).toBe(enabled);
    }
    await page.getByTestId("setup-family-name-input").fill("Familie Sommer");
    await page.getByTestId("setup-parent-name-input").fill("Mia");
    await save.click();
    await expect.poll(() => page.locator("[data-testid^='profile-card-']").allTextContents()).toEqual([expect.stringContaining("Mia")]);
    const sent = (await core.requests()).find((entry) => entry.method === "POST" && entry.path === "/api/v1/setup/family");
    expect(sent?.body).toMatchObject({ familyName: "Familie Sommer", parentDisplayName: "Mia", timezone: "Europe/Berlin" });
  });

  // A reply the test holds is a request in flight: the moment the home once read as "connected".
  it.each([
    ["answering 503 two seconds late", 2000],
    ["answering 503 at once", 0],
  ])("with the health check %s, the status says for 4 s that the core is not reached", async (_case, delayMs) => {
    const { page } = browser;
    const held: Array<{ age: number; release(): void }> = [];
    let answered = 0;
    await page.route(
      (url) => url.pathname.endsWith("/api/v1/health"),
      async (route) => {
        if (delayMs > 0) await new Promise<void>((release) => held.push({ age: 0, release }));
        answered += 1;
        await route.fulfill({ status: 503, contentType: "application/json", body: "{}" });
      },
    );
    await page.clock.install();
    await browser.open("/");
    const status = page.getByTestId("home-status-button");
    await expect.poll(() => status.count()).toBe(1);
    // Every title the button shows, also one that lasts only a moment.
    await page.evaluate(() => {
      const titles: string[] = [];
      const note = () => titles.push(document.querySelector("[data-testid='home-status-button']")?.getAttribute("title") ?? "");
      note();
      new MutationObserver(note).observe(document.body, { subtree: true, childList: true, attributes: true, attributeFilter: ["title"] });
      (window as unknown as { statusTitles: string[] }).statusTitles = titles;
    });

    // At least 4 s of the page's time, and two failures answered: the check is asked again every second.
    const step = 250;
    for (let elapsed = 0; elapsed < 4000 || answered < 2; elapsed += step) {
      expect(elapsed).toBeLessThan(20_000);
      await page.clock.runFor(step);
      for (const request of held) request.age += step;
      for (const request of held.filter((entry) => entry.age >= delayMs)) {
        held.splice(held.indexOf(request), 1);
        request.release();
      }
    }
    const titles = await page.evaluate(() => (window as unknown as { statusTitles: string[] }).statusTitles);
    expect(new Set(titles)).toEqual(new Set(["Core nicht erreichbar"]));

    // The panel, opened while the next check is under way, has no green tick.
    await status.click();
    const rows = page.getByTestId("home-status-panel").locator("li");
    expect(await rows.allTextContents()).toEqual(["CoreNicht erreichbar", "DatenbankUnbekannt", "Letzter SyncNoch nicht verfügbar", "KameraUnbekannt"]);
    expect(await rows.locator("svg.text-emerald-600").count()).toBe(0);
    expect(await status.locator("svg").getAttribute("class")).toContain("text-amber-500");
  });
});
