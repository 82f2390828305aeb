import { describe, expect, it } from "vitest";
import { useBrowserPage } from "./fixtures";

describe("routes", () => {
  const browser = useBrowserPage();

  it("sends unknown parent paths to their homes and reports every navigation", async () => {
    const { page, coreOrigin } = browser;
    await browser.open("/parent/xyz");
    await page.waitForURL(`${coreOrigin}/f/demo/parents`);

    // A client-side navigation, as a link inside the page makes it.
    await page.evaluate(() => {
      window.history.pushState({}, "", "/f/demo/parents/xyz");
      window.dispatchEvent(new PopStateEvent("popstate"));
    });
    // The router writes the home of a base path without the trailing slash.
    await page.waitForURL(`${coreOrigin}/f/demo`);
    await expect.poll(() => browser.reportedRoutes()).toEqual(expect.arrayContaining(["/parents", "/parents/xyz", "/"]));
  });
});
