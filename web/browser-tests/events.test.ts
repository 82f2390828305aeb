import { describe, expect, it } from "vitest";
import { useBrowserPage } from "./fixtures";

describe("event stream", () => {
  const browser = useBrowserPage();

  it("fetches the family dashboard again after a completed task", async () => {
    const { core } = browser;
    const dashboardFetches = async () =>
      (await core.requests()).filter((entry) => entry.method === "GET" && entry.path === "/api/v1/dashboard/family")
        .length;
    await browser.open("/");
    await browser.eventStreamReady();
    await expect.poll(dashboardFetches).toBe(1);

    await core.emit("task.completed", { taskId: "task-1" });
    await expect.poll(dashboardFetches).toBe(2);
  });

  it("lets 22 hearts rain for the I-love-you sign and clears them after the burst", async () => {
    const { page, core } = browser;
    await page.clock.install();
    await browser.open("/");
    await browser.eventStreamReady();

    await core.emit("gesture.detected", { gestures: [{ gesture: "ILOVEYOU", confidence: 0.9, source: "DYNAMIC" }] });
    const hearts = page.getByTestId("heart-rain-heart");
    await expect.poll(() => hearts.count()).toBe(22);
    // The exact 3800 ms lifetime is checked with fake timers; here the page's
    // clock is moved past it by hand, so the machine's speed plays no part.
    await page.clock.runFor(4000);
    await page.getByTestId("heart-rain-overlay").waitFor({ state: "detached", timeout: 10_000 });
  });
});
