// The parent area's way in: the guard's refusal, the sign-in on the parent
// home with its redirect, and the tiles each parent's rights allow.
import type { Page } from "playwright-core";
import { describe, expect, it } from "vitest";
import { useBrowserPage } from "./fixtures";
import { enterPin } from "./session";


const tileIds = (page: Page) =>
  page.locator('[data-testid^="admin-tile-"]').evaluateAll((tiles) => tiles.map((tile) => tile.getAttribute("data-testid")));

describe("parent area", () => {
  const browser = useBrowserPage();

  it("refuses a guarded page without a session and returns there after signing in", async () => {
    const { page, coreOrigin } = browser;
    await browser.open("/parent/timetables");
    await expect.poll(() => page.getByTestId("parent-access-denied").textContent()).toBe("Zugriff verweigert");

    await page.getByTestId("parent-access-denied-login-link").click();
    await page.waitForURL(`${coreOrigin}/f/demo/parents?redirect=%2Fparent%2Ftimetables`);
    await enterPin(page, "user-anna", "1234");
    await page.waitForURL(`${coreOrigin}/f/demo/parent/timetables`);
    await expect.poll(() => page.getByTestId("parent-access-denied").count()).toBe(0);
  });

  it("stays on the parent home when the redirect leads elsewhere", async () => {
    const { page, coreOrigin } = browser;
    await browser.open("/parents?redirect=%2F%2Fevil");
    await enterPin(page, "user-anna", "1234");
    await expect.poll(() => page.getByTestId("parent-logout-button").isVisible()).toBe(true);
    expect(page.url()).toBe(`${coreOrigin}/f/demo/parents?redirect=%2F%2Fevil`);
  });

  it("shows each parent the tiles their rights allow, in order, and leaves with the token", async () => {
    const { page, core, coreOrigin } = browser;
    await browser.open("/parents");
    await enterPin(page, "user-jonas", "5678");
    await expect.poll(() => tileIds(page)).toEqual(["admin-tile-tasks", "admin-tile-routines"]);

    await page.getByTestId("parent-logout-button").click();
    await page.waitForURL(`${coreOrigin}/f/demo`);
    await expect
      .poll(async () => (await core.requests()).filter((entry) => entry.method === "DELETE"))
      .toEqual([expect.objectContaining({ path: "/api/v1/auth/session", sessionUserId: "user-jonas" })]);

    await browser.open("/parents");
    await enterPin(page, "user-anna", "1234");
    await expect
      .poll(() => tileIds(page))
      .toEqual([
        "admin-tile-tasks",
        "admin-tile-routines",
        "admin-tile-calendars",
        "admin-tile-timetables",
        "admin-tile-people",
        "admin-tile-integrations",
        "admin-tile-system",
        "admin-tile-hardware",
        "admin-tile-logs",
        "admin-tile-audit",
      ]);
  });

  it("gives a parent refused a page the sign-in to switch to another parent", async () => {
    const { page, coreOrigin } = browser;
    await browser.open("/parents");
    await enterPin(page, "user-jonas", "5678");
    await expect.poll(() => tileIds(page)).toEqual(["admin-tile-tasks", "admin-tile-routines"]);
    // A client-side navigation keeps the session, as a link would.
    await page.evaluate(() => {
      window.history.pushState({}, "", "/f/demo/parent/timetables");
      window.dispatchEvent(new PopStateEvent("popstate"));
    });
    await page.getByTestId("parent-access-denied-login-link").click();
    await expect.poll(() => page.getByTestId("parent-sign-in-card").isVisible()).toBe(true);
    await enterPin(page, "user-anna", "1234");
    await page.waitForURL(`${coreOrigin}/f/demo/parent/timetables`);
  });
});
