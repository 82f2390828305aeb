import { describe, expect, it } from "vitest";
import { KIOSK_CONTEXT, useBrowserPage } from "./fixtures";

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
    await page.clock.runFor(500);

    await page.clock.runFor(timeoutMs - 2000);
    expect(new URL(page.url()).pathname).toBe("/f/demo/profile/user-ben");
    await page.getByTestId("profile-heading").click();
    await page.clock.runFor(timeoutMs - 2000);
    expect(new URL(page.url()).pathname).toBe("/f/demo/profile/user-ben");
    await page.clock.runFor(3000);
    await expect.poll(() => new URL(page.url()).pathname).toBe("/f/demo");
  });
});
