import type { Locator, Page, Route } from "playwright-core";
import { describe, expect, it } from "vitest";
import { formatFrameTime } from "../src/features/widgets/weather/radarFrames";
import { useBrowserPage } from "./fixtures";
import { pageFetches, queuedWorkDone } from "./pageFetches";
import { pauseClock } from "./pageClock";
import { recordPageRequests } from "./loopbackOnly";
import { signInWithPin } from "./session";

/**
 * With the page's clock paused since the page opened: runs the page's timers in small steps until the radar is
 * on screen and playing. Widgets above may still grow with their content, so it scrolls until then. The radar
 * moves on a few frames at most meanwhile; with the clock running it would play on while a busy machine keeps
 * the test waiting, and come round to its first frame again.
 */
async function bringRadarOnScreen(page: Page, radar: Locator): Promise<void> {
  await expect
    .poll(async () => {
      await page.clock.runFor(20);
      return radar.count();
    })
    .toBe(1);
  await expect
    .poll(async () => {
      await page.clock.runFor(20);
      await radar.scrollIntoViewIfNeeded();
      return radar.getAttribute("data-animating");
    })
    .toBe("true");
}

/**
 * With the page's clock taken over, starts editing the family dashboard and
 * opens the hourly weather widget's settings at their place search.
 */
async function openHourlySettings(page: Page) {
  await page.clock.install();
  await page.getByTestId("dashboard-edit-button").click();
  await page.getByTestId("dashboard-edit-mode-indicator").waitFor();
  await page.locator("[data-widget-type='weather.today-hourly'] [data-testid^='widget-settings-']").click();
  const dialog = page.getByTestId("widget-settings-dialog");
  const search = dialog.getByTestId("widget-setting-weather-location-search");
  await search.waitFor();
  return { dialog, search };
}

describe("weather widgets", () => {
  const browser = useBrowserPage();

  it("animates the radar every 900 ms with the next time, only on screen, stops on Pausieren and shows the map's attribution", async () => {
    const { page } = browser;
    const requests = recordPageRequests(page);
    const wmsTimes = () => [...new Set(requests.urls.filter((url) => url.includes("/__devcore/wms")).map((url) => new URL(url).searchParams.get("time")))];
    await page.clock.install();
    await browser.open("/");
    await pauseClock(page);
    const radar = page.getByTestId("rain-radar");
    const shownTime = () => radar.getAttribute("data-shown-time");
    const dashboard = (await (await page.request.get(`${browser.coreOrigin}/api/v1/dashboard/family`)).json()).data as {
      widgets: Array<{ widgetType: string; renderData: { tileAttribution: string } }>;
    };
    const { tileAttribution } = dashboard.widgets.find((w) => w.widgetType === "weather.rain-radar")!.renderData;
    // The stand-in's frames are 5 minutes apart (and the page's series may be a step older than a fresh one).
    const after = (time: string, steps = 1) => new Date(Date.parse(time) + steps * 300_000).toISOString().replace(".000", "");
    await bringRadarOnScreen(page, radar);
    // The map itself loads once the radar has come near the screen.
    await expect
      .poll(async () => {
        await page.clock.runFor(20);
        return shownTime();
      })
      .not.toBeNull();
    // Pausing again moves the clock on by a second, running the frame timer once at its end: from there the next frame is 900 ms away.
    await pauseClock(page);
    // The frame on its way, if any, comes into view (its caption is the current one); then the radar waits for the clock.
    const caption = page.getByTestId("rain-radar-frame-time");
    await expect
      .poll(async () => {
        const time = await shownTime();
        return time !== null && time === wmsTimes().at(-1) && formatFrameTime(time, "Europe/Berlin") === (await caption.textContent());
      })
      .toBe(true);
    let shown = (await shownTime())!;
    // From the default frame on, each frame was asked for once and in order.
    const asked = wmsTimes() as string[];
    expect(asked).toEqual(asked.map((_, i) => after(asked[0], i)));

    for (let step = 0; step < 2; step++) {
      await page.clock.runFor(899);
      expect(await shownTime()).toBe(shown);
      await page.clock.runFor(1);
      shown = after(shown);
      await expect.poll(shownTime).toBe(shown);
      expect(wmsTimes().at(-1)).toBe(shown);
    }

    // Off screen the radar rests.
    const askedBefore = wmsTimes().length;
    await page.getByTestId("profile-card-user-anna").scrollIntoViewIfNeeded();
    await expect.poll(() => radar.getAttribute("data-animating")).toBe("false");
    await page.clock.runFor(2700);
    expect(wmsTimes().length).toBe(askedBefore);
    await radar.scrollIntoViewIfNeeded();
    await expect.poll(() => radar.getAttribute("data-animating")).toBe("true");
    await page.clock.runFor(900);
    await expect.poll(shownTime).toBe(after(shown));

    await page.getByTitle("Pausieren").click();
    await page.clock.runFor(2700);
    expect(wmsTimes().length).toBe(askedBefore + 1);
    expect(await page.getByTitle("Abspielen").count()).toBe(1);

    expect(await page.getByTestId("rain-radar-tile-attribution").textContent()).toBe(tileAttribution);
    expect(requests.urls.some((url) => url.includes("/__devcore/tiles/"))).toBe(true);
    expect(requests.outside()).toEqual([]);
  });

  it("shows rain frames on a line where every radar image takes 1.2 s, the caption naming the frame on view", async () => {
    const { page } = browser;
    // Each image is answered once the page's clock has gone on 1.2 s since it was asked for.
    let pageTime = 0;
    const waiting: Array<{ due: number; time: string; route: Route }> = [];
    const answered: string[] = [];
    await page.route(/\/__devcore\/wms/, (route) => {
      waiting.push({ due: pageTime + 1200, time: new URL(route.request().url()).searchParams.get("time") ?? "", route });
    });
    await page.clock.install();
    await browser.open("/");
    await pauseClock(page);
    const radar = page.getByTestId("rain-radar");
    await bringRadarOnScreen(page, radar);
    // The map asks for its first image once it has come near the screen.
    await expect.poll(() => waiting.length).toBeGreaterThan(0);

    for (pageTime = 0; pageTime < 5000; ) {
      await page.clock.runFor(100);
      pageTime += 100;
      const due = waiting.filter((entry) => entry.due <= pageTime);
      waiting.splice(0, waiting.length, ...waiting.filter((entry) => entry.due > pageTime));
      for (const entry of due) {
        if (entry.time !== answered.at(-1)) answered.push(entry.time);
        // An image the page no longer wants has been cancelled meanwhile.
        await entry.route.continue().catch(() => undefined);
      }
      await queuedWorkDone(page);
    }
    // The radar played on, and the newest frame whose image came within the 5 s is on view, named by the caption.
    expect(answered.length).toBeGreaterThanOrEqual(3);
    expect(await page.getByTitle("Pausieren").count()).toBe(1);
    await expect.poll(() => radar.getAttribute("data-shown-time")).toBe(answered.at(-1));
    expect(await page.getByTestId("rain-radar-frame-time").textContent()).toBe(formatFrameTime(answered.at(-1)!, "Europe/Berlin"));
  });

  it("searches a place 350 ms after the last key, and the hourly widget shows as many slots as its settings ask", async () => {
    const { page, core } = browser;
    const requests = recordPageRequests(page);
    await browser.open("/");
    await page.getByTestId("login-button").click();
    await expect.poll(() => page.getByTestId("auth-account-tile-user-anna").getAttribute("data-selected")).toBe("true");
    for (const digit of "1234") await page.getByTestId(`parent-pin-key-${digit}`).click();
    await page.getByTestId("parent-unlock-button").click();
    await page.getByTestId("account-login-badge").waitFor();
    const { dialog, search } = await openHourlySettings(page);

    const searches = async () =>
      (await core.requests()).filter((entry) => entry.path.startsWith("/api/v1/weather/locations/search")).map((entry) => new URL(entry.path, "http://x").searchParams.get("q"));
    await pauseClock(page);
    await search.pressSequentially("Be");
    await page.clock.runFor(349);
    await queuedWorkDone(page);
    expect((await pageFetches(page, "/api/v1/weather/locations/search")).started).toBe(0);
    expect(await searches()).toEqual([]);
    await page.clock.runFor(1);
    await expect.poll(searches).toEqual(["Be"]);
    const berlin = dialog.getByTestId("widget-setting-weather-location-place-berlin");
    // The answer reaches the list on the page's next timer turn.
    await expect
      .poll(async () => {
        await page.clock.runFor(20);
        return berlin.count();
      })
      .toBe(1);
    expect(await dialog.getByTestId("widget-setting-weather-location-loc-koeln").count()).toBe(1);
    await page.clock.resume();
    await berlin.click();
    expect(await search.inputValue()).toBe("Berlin");

    await dialog.getByTestId("widget-setting-weather-hours").fill("6");
    await dialog.getByTestId("widget-settings-save-button").click();
    await page.getByTestId("dashboard-publish-button").click();
    await page.getByTestId("dashboard-edit-button").waitFor();
    const slots = page.locator("[data-widget-type='weather.today-hourly'] [data-testid^='weather-hourly-slot-']");
    await expect.poll(() => slots.count()).toBe(6);
    // The stand-in's visibility sensor misses one reading in six hours: it reads "-".
    const missing = await slots.locator("span").evaluateAll((spans) => spans.filter((span) => span.textContent === "-").length);
    expect(missing).toBe(1);
    expect(requests.outside()).toEqual([]);
  });
});

describe("weather widgets on a device set to New York", () => {
  const browser = useBrowserPage({ timezoneId: "America/New_York" });
  const berlinCaption = (time: string) => formatFrameTime(time, "Europe/Berlin");

  it("plays on past a radar image that never arrives, with captions on the family's Berlin clock", async () => {
    const { page } = browser;
    const requests = recordPageRequests(page);
    const wmsTimes = () => [...new Set(requests.urls.filter((url) => url.includes("/__devcore/wms")).map((url) => new URL(url).searchParams.get("time")))];
    const after = (time: string, steps = 1) => new Date(Date.parse(time) + steps * 300_000).toISOString().replace(".000", "");
    // The images of one frame are never answered.
    let stuck: string | null = null;
    await page.route(/\/__devcore\/wms/, async (route) => {
      if (stuck !== null && new URL(route.request().url()).searchParams.get("time") === stuck) return;
      await route.continue();
    });
    await page.clock.install();
    await browser.open("/");
    await pauseClock(page);
    const radar = page.getByTestId("rain-radar");
    const caption = page.getByTestId("rain-radar-frame-time");
    await bringRadarOnScreen(page, radar);
    await expect
      .poll(async () => {
        await page.clock.runFor(20);
        return radar.getAttribute("data-shown-time");
      })
      .not.toBeNull();
    await pauseClock(page);
    // The frame asked for last comes into view; then the radar waits for the clock.
    await expect
      .poll(async () => {
        const time = await radar.getAttribute("data-shown-time");
        return time !== null && time === wmsTimes().at(-1);
      })
      .toBe(true);
    const current = (await radar.getAttribute("data-shown-time"))!;
    expect(await caption.textContent()).toBe(berlinCaption(current));
    expect(berlinCaption(current)).not.toBe(new Date(current).toLocaleString("de-DE", { weekday: "short", hour: "2-digit", minute: "2-digit", timeZone: "America/New_York" }));

    stuck = after(current);
    await page.clock.runFor(900);
    await expect.poll(() => wmsTimes().at(-1)).toBe(stuck);
    // Its image never comes: the frame on view stays, named by the caption.
    expect(await radar.getAttribute("data-shown-time")).toBe(current);
    expect(await caption.textContent()).toBe(berlinCaption(current));
    await page.clock.runFor(900);
    await expect.poll(() => wmsTimes().at(-1)).toBe(after(current, 2));
    await expect.poll(() => radar.getAttribute("data-shown-time")).toBe(after(current, 2));
    await expect.poll(() => caption.textContent()).toBe(berlinCaption(after(current, 2)));
    expect(await page.getByTitle("Pausieren").count()).toBe(1);
  });

  it("ends the place search when a place is chosen", async () => {
    const { page, core } = browser;
    await browser.open("/");
    await signInWithPin(page, "user-anna", "1234");
    const { dialog, search } = await openHourlySettings(page);
    await search.click();
    await dialog.getByTestId("widget-setting-weather-location-loc-koeln").click();
    expect(await search.inputValue()).toBe("Köln");
    await pauseClock(page);
    await page.clock.runFor(1000);

    await dialog.getByTestId("widget-setting-weather-hours").click();
    await search.click();
    await expect.poll(() => dialog.getByTestId("widget-setting-weather-location-loc-koeln").count()).toBe(1);
    await page.clock.runFor(1000);
    expect(await dialog.getByText("Kein Ort gefunden.").count()).toBe(0);
    expect(await dialog.getByText("Orte werden gesucht...").count()).toBe(0);
    expect((await core.requests()).filter((entry) => entry.path.startsWith("/api/v1/weather/locations/search"))).toEqual([]);
  });
});
