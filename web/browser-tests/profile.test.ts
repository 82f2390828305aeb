import { describe, expect, it } from "vitest";
import { KIOSK_CONTEXT, useBrowserPage } from "./fixtures";
import { repliesRead } from "./pageFetches";
import { pauseClock } from "./pageClock";

describe("profile page", () => {
  const browser = useBrowserPage(KIOSK_CONTEXT);

  it("greets Ben with the core's greeting and returns home after the time-out, not while he keeps touching", async () => {
    const { page, core, coreOrigin } = browser;
    const family = (await (await page.request.get(`${coreOrigin}/api/v1/dashboard/family`)).json()).data;
    const timeoutMs = family.summary.profileTimeoutSeconds * 1000;
    await page.clock.install();
    await browser.open("/profile/user-ben");
    const personal = (await (await page.request.get(`${coreOrigin}/api/v1/dashboard/users/user-ben`)).json()).data;
    await expect.poll(() => page.getByTestId("profile-heading").textContent()).toBe(`${personal.greeting}, Ben`);
    // The time-out comes from the family dashboard; the timer restarts once it has arrived.
    await expect
      .poll(async () => (await core.requests()).some((entry) => entry.path === "/api/v1/dashboard/family"))
      .toBe(true);
    await repliesRead(page, "/api/v1/dashboard/family");
    // From here the page's time moves only with the test, and a touch starts the time-out over at a moment the
    // test knows: with the clock running, a busy machine would let the time-out run on while the test waits.
    await pauseClock(page);
    await page.clock.runFor(500);
    await page.getByTestId("profile-heading").click();

    await page.clock.runFor(timeoutMs - 2000);
    expect(new URL(page.url()).pathname).toBe("/f/demo/profile/user-ben");
    await page.getByTestId("profile-heading").click();
    await page.clock.runFor(timeoutMs - 2000);
    expect(new URL(page.url()).pathname).toBe("/f/demo/profile/user-ben");
    await page.clock.runFor(3000);
    await expect.poll(() => new URL(page.url()).pathname).toBe("/f/demo");
  });
});
