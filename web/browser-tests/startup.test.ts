import { describe, expect, inject, it } from "vitest";
import { useBrowserPage } from "./fixtures";
import { startKioskAssetServer } from "./kioskAssetServer";

describe("start-up", () => {
  const browser = useBrowserPage();

  it("under /f/demo/ asks its server for the configuration and talks to that core", async () => {
    const { page } = browser;
    const asked: string[] = [];
    page.on("request", (request) => asked.push(new URL(request.url()).pathname));
    await browser.open("/");
    await expect.poll(() => page.getByTestId("profile-card-user-anna").isVisible()).toBe(true);
    expect(asked).toContain("/runtime-config/demo");
    await expect.poll(() => browser.reportedRoutes()).toEqual(["/"]);
  });

  it("without a configuration, loaded at a client route as the kiosk answers it, uses 127.0.0.1:4317", async () => {
    const { page } = browser;
    const kiosk = await startKioskAssetServer(inject("webDist"));
    const builtInCore: string[] = [];
    await page.route("http://127.0.0.1:4317/**", async (route) => {
      const request = route.request();
      const cors = { "access-control-allow-origin": "*", "access-control-allow-headers": "content-type" };
      if (request.method() === "OPTIONS") return route.fulfill({ status: 204, headers: { ...cors, "access-control-allow-methods": "PUT" } });
      builtInCore.push(`${request.method()} ${new URL(request.url()).pathname} ${request.postData() ?? ""}`);
      return route.fulfill({ status: 503, headers: cors, body: "" });
    });
    try {
      // The kiosk's lookup answers /parents/assets/… with the start page: the
      // scripts load only when resolved against the page's base.
      await page.goto(`${kiosk.origin}/parents/tasks`);
      await expect.poll(() => page.getByTestId("parent-access-denied").isVisible()).toBe(true);
      await expect.poll(() => builtInCore).toContain('PUT /api/v1/kiosk/route {"route":"/parents/tasks"}');
    } finally {
      await kiosk.close();
    }
  });
});
