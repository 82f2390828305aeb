// The parent area's calendars: the list with sync and reconnect, the Google
// connection of a new calendar, and a calendar's entries with series edits.
import type { Page } from "playwright-core";
import { describe, expect, it } from "vitest";
import { useBrowserPage } from "./fixtures";
import { pageFetches, queuedWorkDone, repliesRead } from "./pageFetches";
import { pauseClock } from "./pageClock";

async function openCalendarsAsAnna(page: Page, open: (path: string) => Promise<void>) {
  await open("/parents");
  await page.getByTestId("auth-account-tile-user-anna").click();
  for (const digit of "1234") await page.getByTestId(`parent-pin-key-${digit}`).click();
  await page.getByTestId("parent-unlock-button").click();
  await page.getByTestId("admin-tile-calendars").click();
  await expect.poll(() => page.getByTestId("calendar-card-cal-familie").isVisible()).toBe(true);
}

const STATUS_POLL_PATH = "/api/v1/calendar/google/callback-status?";
const isStatusPoll = (path: string) => path.startsWith(STATUS_POLL_PATH);

describe("calendar administration", () => {
  const browser = useBrowserPage();

  it("lists the calendars with their sync state and reconnects an account once for all its calendars", async () => {
    const { page, core } = browser;
    await page.clock.install();
    await openCalendarsAsAnna(page, browser.open);
    const card = page.getByTestId("calendar-card-cal-sportverein");
    expect(await card.textContent()).toContain("Zeige im Homescreen - GOOGLE - Bearbeitbar - Fehler");
    expect(await page.getByTestId("calendar-sync-error-cal-sportverein").textContent()).toMatch(
      /^Sync-Fehler \(NETWORK_ERROR\) am .+: Zeitüberschreitung beim Abruf$/,
    );
    expect(await page.getByTestId("calendar-card-cal-familie").textContent()).toContain("Anna, Jonas, Ben, Lena");
    // Jonas' account needs a new sign-in; Anna's account has two calendars and so two buttons.
    const jonas = page.getByTestId("calendar-reconnect-gacc-jonas");
    expect(await jonas.getAttribute("class")).toContain("bg-red-600");
    const anna = page.getByTestId("calendar-reconnect-gacc-anna");
    expect(await anna.count()).toBe(2);
    expect(await anna.first().getAttribute("class")).not.toContain("bg-red-600");

    // The person takes a while at Google: the callback waits until the test lets it through.
    let allowCallback = () => {};
    const callbackAllowed = new Promise<void>((resolve) => (allowCallback = resolve));
    await browser.context.route(/\/calendar\/google\/callback\?/, async (route) => {
      await callbackAllowed;
      await route.continue();
    });
    const popup = browser.context.waitForEvent("page");
    // From here the page's time moves only with the test, and each step waits until the page has read the last
    // poll's reply: the core has logged the request by then, and a poll falling due before would join it.
    await pauseClock(page);
    await anna.first().click();
    await expect.poll(() => anna.allTextContents()).toEqual(["Warte auf Google...", "Warte auf Google..."]);
    expect(await anna.first().isDisabled()).toBe(true);
    const polls = async () => (await core.requests()).filter((entry) => isStatusPoll(entry.path));
    await expect.poll(async () => (await polls()).length).toBe(1);
    await repliesRead(page, STATUS_POLL_PATH);
    await page.clock.runFor(1500);
    await repliesRead(page, STATUS_POLL_PATH);
    expect((await polls()).length).toBe(2);

    allowCallback();
    await (await popup).waitForLoadState();
    await page.clock.runFor(1500);
    await repliesRead(page, STATUS_POLL_PATH);
    // The outcome reaches the buttons on the query library's zero-delay timer.
    await expect
      .poll(async () => {
        await page.clock.runFor(1);
        return anna.allTextContents();
      })
      .toEqual(["Google neu verbinden", "Google neu verbinden"]);
    const sent = (await pageFetches(page, STATUS_POLL_PATH)).started;
    await page.clock.runFor(6000);
    await queuedWorkDone(page);
    expect((await pageFetches(page, STATUS_POLL_PATH)).started).toBe(sent);
    // One flow for the account: one state, polled until it completed, then no more.
    expect((await polls()).length).toBe(3);
    expect(new Set((await polls()).map((entry) => entry.path)).size).toBe(1);
    const started = (await core.requests()).filter((entry) => entry.path.startsWith("/api/v1/calendar/google/auth-url"));
    expect(started).toHaveLength(1);
    expect(started[0].path).toContain("accountId=gacc-anna");
  });

  it("syncs a calendar and removes one after asking", async () => {
    const { page, core } = browser;
    await openCalendarsAsAnna(page, browser.open);
    await page.getByTestId("calendar-sync-cal-sportverein").click();
    await expect.poll(() => page.getByTestId("calendar-sync-error-cal-sportverein").count()).toBe(0);
    expect(await page.getByTestId("calendar-card-cal-sportverein").textContent()).toContain("Synchronisiert");

    await page.getByTestId("calendar-delete-cal-arbeit-anna").click();
    expect(await page.getByRole("dialog").textContent()).toContain(
      "Arbeit Anna wird aus Tovena entfernt. Die Termine bleiben in Google unverändert erhalten.",
    );
    await page.getByTestId("confirmdialog-confirm-button").click();
    await expect.poll(() => page.getByTestId("calendar-card-cal-arbeit-anna").count()).toBe(0);
    const removed = (await core.requests()).filter((entry) => entry.method === "DELETE");
    expect(removed).toEqual([expect.objectContaining({ path: "/api/v1/calendars/cal-arbeit-anna", status: 200, sessionUserId: "user-anna" })]);
  });

  it("keeps each calendar's sync running on its own card, and gives the opened event panel the focus", async () => {
    const { page, core } = browser;
    await openCalendarsAsAnna(page, browser.open);
    // Each sync waits until the test lets it through.
    const waiting = new Map<string, () => void>();
    await page.route(/\/api\/v1\/calendars\/[^/]+\/sync$/, async (route) => {
      const calendarId = route.request().url().split("/").at(-2)!;
      await new Promise<void>((release) => waiting.set(calendarId, release));
      await route.continue();
    });
    const button = (calendarId: string) => page.getByTestId(`calendar-sync-${calendarId}`);
    const state = async (calendarId: string) => [await button(calendarId).textContent(), await button(calendarId).isDisabled()];

    await button("cal-familie").click();
    await expect.poll(() => waiting.has("cal-familie")).toBe(true);
    await button("cal-sportverein").click();
    await expect.poll(() => waiting.has("cal-sportverein")).toBe(true);
    expect(await state("cal-familie")).toEqual(["Sync läuft...", true]);
    expect(await state("cal-sportverein")).toEqual(["Sync läuft...", true]);
    expect(await state("cal-arbeit-anna")).toEqual(["Sync", false]);

    // The second finishes first; the first card still waits for its own.
    waiting.get("cal-sportverein")!();
    await expect.poll(() => state("cal-sportverein")).toEqual(["Sync", false]);
    expect(await state("cal-familie")).toEqual(["Sync läuft...", true]);
    waiting.get("cal-familie")!();
    await expect.poll(() => state("cal-familie")).toEqual(["Sync", false]);
    const syncs = (await core.requests()).filter((entry) => entry.path.endsWith("/sync")).map((entry) => entry.path);
    expect(syncs.sort()).toEqual(["/api/v1/calendars/cal-familie/sync", "/api/v1/calendars/cal-sportverein/sync"]);

    await page.getByTestId("calendar-view-cal-sportverein").click();
    const rows = page.locator('[data-testid^="event-row-"]');
    await expect.poll(() => rows.count()).toBe(1);
    await rows.first().click();
    const dialog = page.getByTestId("event-dialog");
    await dialog.waitFor();
    await expect.poll(() => page.evaluate(() => document.activeElement?.getAttribute("data-testid") ?? null)).toBe("event-dialog");
  });

  it("connects a Google account, polling every 1.5 s until done, and imports the chosen calendar", async () => {
    const { page, core } = browser;
    await page.clock.install();
    await openCalendarsAsAnna(page, browser.open);
    await page.getByTestId("calendars-new-button").click();
    await page.getByTestId("calendar-type-google").check();
    expect(await page.getByTestId("calendar-name-input").count()).toBe(0);

    await page.getByTestId("google-code-input").fill("abc");
    expect(await page.getByTestId("google-auth-url-button").count()).toBe(0);
    await page.getByTestId("google-code-input").fill("");
    // From here the page's time moves only with the test; each step waits until the page has read the last poll's reply.
    await pauseClock(page);
    await page.getByTestId("google-auth-url-button").click();
    await expect.poll(() => page.getByText("Warte auf Google-Callback im lokalen Core.").count()).toBe(1);
    const polls = async () => (await core.requests()).filter((entry) => isStatusPoll(entry.path)).length;
    const sent = async () => (await pageFetches(page, STATUS_POLL_PATH)).started;
    await expect.poll(polls).toBe(1);
    await repliesRead(page, STATUS_POLL_PATH);
    await page.clock.runFor(1400);
    await queuedWorkDone(page);
    expect(await sent()).toBe(1);
    expect(await polls()).toBe(1);
    await page.clock.runFor(100);
    await repliesRead(page, STATUS_POLL_PATH);
    expect(await polls()).toBe(2);
    await page.clock.runFor(1500);
    await repliesRead(page, STATUS_POLL_PATH);
    expect(await polls()).toBe(3);

    const popup = browser.context.waitForEvent("page");
    await page.getByTestId("google-open-button").click();
    await (await popup).waitForLoadState();
    await page.clock.runFor(1500);
    await repliesRead(page, STATUS_POLL_PATH);
    // The outcome reaches the panel on the query library's zero-delay timer.
    await expect
      .poll(async () => {
        await page.clock.runFor(1);
        return page.getByText("Google ist verbunden").count();
      })
      .toBe(1);
    const done = await polls();
    expect(done).toBe(4);
    await page.clock.runFor(7500);
    await queuedWorkDone(page);
    expect(await sent()).toBe(done);
    expect(await polls()).toBe(done);
    await page.clock.resume();

    const select = page.getByTestId("google-calendar-select");
    expect(await select.locator("option").allTextContents()).toEqual(["Anna", "Feiertage in Deutschland (Read-only)", "Geburtstage (Read-only)"]);
    expect(await page.getByTestId("calendar-name-input").inputValue()).toBe("Anna");
    await page.getByTestId("calendar-name-input").fill("Mein Name");
    await select.selectOption("de.german#holiday@group.v.calendar.google.com");
    expect(await page.getByTestId("calendar-name-input").inputValue()).toBe("Feiertage in Deutschland");
    await page.getByTestId("calendar-access-user-ben-canView").check();
    await page.getByTestId("calendar-save-button").click();
    await page.waitForURL(/\/parent\/calendars$/);

    const requests = await core.requests();
    const account = requests.find((entry) => entry.path.startsWith("/api/v1/calendar/google/accounts/"))?.path.split("/")[6];
    const imported = requests.find((entry) => entry.path === "/api/v1/calendar/google/import");
    expect(imported).toMatchObject({ status: 200, sessionUserId: "user-anna" });
    expect(imported?.body).toEqual({
      provider: "GOOGLE",
      calendars: [
        {
          name: "Feiertage in Deutschland",
          color: "#0b8043",
          provider: "GOOGLE",
          externalId: "de.german#holiday@group.v.calendar.google.com",
          calendarAccountId: account,
          readOnly: true,
          selected: true,
          active: true,
          isFamilyCalendar: false,
          access: [{ userId: "user-ben", canView: true, canCreate: false, canEdit: false, canDelete: false }],
        },
      ],
    });
    await expect.poll(() => page.getByText("Feiertage in Deutschland", { exact: true }).count()).toBe(1);
  });

  it("lists a series once and changes or deletes the whole series from its entry", async () => {
    const { page, core } = browser;
    await openCalendarsAsAnna(page, browser.open);
    await page.getByTestId("calendar-view-cal-sportverein").click();
    await expect.poll(() => page.getByTestId("calendar-detail-heading").textContent()).toBe("Sportverein");
    const rows = page.locator('[data-testid^="event-row-"]');
    await expect.poll(() => rows.count()).toBe(1);
    await rows.first().click();

    const dialog = page.getByTestId("event-dialog");
    expect(await dialog.getByText("Dieser Termin ist Teil einer Terminserie.").count()).toBe(1);
    await dialog.getByLabel("Ganze Serie").check();
    await page.getByTestId("event-title-input").fill("Training (Halle)");
    await page.getByTestId("event-save-button").click();
    await expect.poll(() => dialog.count()).toBe(0);
    const patch = (await core.requests()).find((entry) => entry.method === "PATCH");
    expect(patch?.body).toMatchObject({ title: "Training (Halle)", recurrenceEditScope: "SERIES" });
    // Untouched times stay out of a series change: each occurrence keeps its own.
    expect(patch?.body).not.toHaveProperty("startAt");
    expect(patch?.body).not.toHaveProperty("endAt");

    await expect.poll(() => rows.first().textContent()).toContain("Training (Halle)");
    await rows.first().click();
    await dialog.getByLabel("Ganze Serie").check();
    await page.getByTestId("event-delete-button").click();
    await expect.poll(() => page.getByText("Keine zukünftigen Einträge vorhanden.").count()).toBe(1);
    const removed = (await core.requests()).find((entry) => entry.method === "DELETE");
    expect(removed?.path).toMatch(/^\/api\/v1\/calendar\/events\/evt-training-w-?\d+\?recurrenceEditScope=SERIES$/);
  });
});
