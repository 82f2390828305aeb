import { describe, expect, it } from "vitest";
import { useBrowserPage } from "./fixtures";
import { pageFetches, queuedWorkDone, repliesRead } from "./pageFetches";
import { pauseClock } from "./pageClock";
import { recordPageRequests } from "./loopbackOnly";

type Browser = ReturnType<typeof useBrowserPage>;

const berlinToday = () => new Intl.DateTimeFormat("en-CA", { timeZone: "Europe/Berlin" }).format(new Date());

async function footballRequests(browser: Browser, method: string, path: string) {
  return (await browser.core.requests()).filter((entry) => entry.method === method && entry.path.startsWith(path));
}


describe("football widget", () => {
  const browser = useBrowserPage();

  it.each([
    [20, true],
    [21, false],
  ])("with %i API requests left, a refresh asks first: %s", async (remaining, asks) => {
    const { page, core } = browser;
    const requests = recordPageRequests(page);
    await core.football({ remaining });
    await browser.open("/");
    const widget = page.locator("[data-widget-type='football.matches']").first();
    await widget.scrollIntoViewIfNeeded();
    await widget.getByTitle("Aktualisieren").click();
    const dialog = page.getByTestId("football-refresh-dialog");
    if (asks) {
      await dialog.waitFor();
      expect(await dialog.textContent()).toContain("Es sind nur noch 20 API-Anfragen übrig. Trotzdem aktualisieren?");
      expect(await footballRequests(browser, "POST", "/api/v1/football/matches/refresh")).toEqual([]);
      await dialog.getByTestId("football-refresh-confirm").click();
    }
    await expect.poll(async () => (await footballRequests(browser, "POST", "/api/v1/football/matches/refresh")).map((entry) => entry.body)).toEqual([{ date: berlinToday() }]);
    expect(await dialog.count()).toBe(0);
    // The answer replaces the day: one request fewer is left.
    await expect.poll(() => widget.getByTestId("football-quota").textContent()).toContain(`API ${100 - remaining + 1}/100`);
    expect(requests.outside()).toEqual([]);
  });

  it("fetches a live match again every 60 s and stops polling once it is finished", async () => {
    const { page, core } = browser;
    await core.football({ matchStatus: "LIVE" });
    await page.clock.install();
    await browser.open("/");
    const widget = page.locator("[data-widget-type='football.matches']").first();
    await widget.locator("[data-status='LIVE']").first().waitFor();
    await pauseClock(page);
    const todaysPath = `/api/v1/football/matches?date=${berlinToday()}`;
    const todays = async () => (await footballRequests(browser, "GET", todaysPath)).length;
    const sent = async () => (await pageFetches(page, todaysPath)).started;
    // The poll runs a minute after the last answer was read, by the page's clock. Each step waits until the page has
    // read its reply: the core has logged the request by then, and a poll falling due before would join it.
    const untilDue = async () => 60_000 - ((await pageFetches(page, todaysPath)).sinceLastRead ?? 0);
    await repliesRead(page, todaysPath);
    const before = await todays();
    await page.clock.runFor(await untilDue());
    await repliesRead(page, todaysPath);
    expect(await todays()).toBe(before + 1);
    const sentAfterFirst = await sent();
    await page.clock.runFor((await untilDue()) - 1);
    await queuedWorkDone(page);
    expect(await sent()).toBe(sentAfterFirst);
    expect(await todays()).toBe(before + 1);
    await page.clock.runFor(1);
    await repliesRead(page, todaysPath);
    expect(await todays()).toBe(before + 2);

    await core.football({ matchStatus: "FINISHED" });
    await page.clock.runFor(await untilDue());
    await repliesRead(page, todaysPath);
    expect(await todays()).toBe(before + 3);
    await expect
      .poll(async () => {
        await page.clock.runFor(20);
        return widget.locator("[data-status='LIVE']").count();
      })
      .toBe(0);
    const sentWhenFinished = await sent();
    await page.clock.runFor(180_000);
    await queuedWorkDone(page);
    expect(await sent()).toBe(sentWhenFinished);
    expect(await todays()).toBe(before + 3);
  });
});

describe("football widget on a device in New York", () => {
  const browser = useBrowserPage({ timezoneId: "America/New_York" });

  it("still reads the 15:30 kick-off as 15:30, Berlin time", async () => {
    const { page } = browser;
    const requests = recordPageRequests(page);
    await browser.open("/");
    const widget = page.locator("[data-widget-type='football.matches']").first();
    await widget.scrollIntoViewIfNeeded();
    const day = (await (await page.request.get(`${browser.coreOrigin}/api/v1/football/matches?date=${berlinToday()}`)).json()).data as {
      matches: Array<{ id: number; kickoffAtUtc: string }>;
    };
    const first = day.matches[0];
    expect(new Intl.DateTimeFormat("de-DE", { timeZone: "Europe/Berlin", hour: "2-digit", minute: "2-digit" }).format(new Date(first.kickoffAtUtc))).toBe("15:30");
    const card = widget.getByTestId(`football-match-${first.id}`);
    await expect.poll(() => card.textContent()).toContain(" · 15:30");
    expect(requests.outside()).toEqual([]);
  });
});
