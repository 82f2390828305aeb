// A session the core refuses in the middle of an edit: the session ends, the
// sign-in opens above the dialog, and what was typed is still there to save.
import type { Page } from "playwright-core";
import { describe, expect, it } from "vitest";
import { zonedDateTimeToInstant } from "../src/lib/dateKeys";
import type { LoggedRequest } from "./core";
import { useBrowserPage } from "./fixtures";
import { openAsAnna } from "./parentArea";
import { enterPin, goInside, signInWithPin } from "./session";

const REFUSAL = { error: { code: "UNAUTHORIZED", message: "A valid session token is required", details: null } };

/** The core's refusal of the session for the first matching request; later ones go through. */
async function refuseSessionOnce(page: Page, method: string, path: string) {
  const seen = { refused: 0, passed: 0 };
  await page.route(
    (url) => url.pathname.endsWith(`/api/v1${path}`),
    async (route) => {
      if (route.request().method() !== method) return route.fallback();
      if (seen.refused > 0) {
        seen.passed += 1;
        return route.fallback();
      }
      seen.refused += 1;
      await route.fulfill({ status: 401, contentType: "application/json", body: JSON.stringify(REFUSAL) });
    },
  );
  return seen;
}

const posts = (requests: LoggedRequest[], path: string) =>
  requests.filter((entry) => entry.method === "POST" && entry.path === `/api/v1${path}`);

describe("an ended session keeps the work", () => {
  const browser = useBrowserPage();

  /** After "Speichern" was refused: the sign-in on top, its tiles usable, the dialog beneath unchanged. */
  async function signInAgainOverTheDialog(page: Page, userId: string, pin: string, title: string) {
    const signIn = page.getByTestId("parent-auth-modal");
    await expect.poll(() => signIn.isVisible()).toBe(true);
    // The click lands only on an element that nothing covers.
    await enterPin(page, userId, pin);
    await expect.poll(() => signIn.count()).toBe(0);
    const titleInput = page.getByTestId("event-title-input");
    expect(await titleInput.inputValue()).toBe(title);
    await expect.poll(() => titleInput.isEnabled()).toBe(true);
    await expect.poll(() => page.getByTestId("event-save-button").isEnabled()).toBe(true);
  }

  /** Each place the event dialog opens, up to the open create dialog with someone signed in. */
  const hosts: Array<[string, string, string, (page: Page) => Promise<void>]> = [
    [
      "on the calendar page",
      "user-anna",
      "1234",
      async (page) => {
        // A Wednesday, so that tomorrow lies in the week shown.
        await page.clock.setFixedTime(zonedDateTimeToInstant("2027-01-13", "09:00:00", "Europe/Berlin"));
        await browser.open("/calendar");
        await signInWithPin(page, "user-anna", "1234");
        const slot = page.getByTestId("calendar-hour-slot-2027-01-14-12");
        await expect.poll(() => slot.getAttribute("aria-disabled")).toBeNull();
        await slot.click();
      },
    ],
    [
      "on Jonas's page with nobody signed in, where \"Termin\" asks for the sign-in first",
      "user-jonas",
      "5678",
      async (page) => {
        await browser.open("/profile/user-jonas");
        await page.locator("[data-widget-type='calendar.agenda']").getByTestId("calendar-widget-new-event").click();
        await expect.poll(() => page.getByTestId("parent-auth-modal").isVisible()).toBe(true);
        expect(await page.getByTestId("event-dialog").count()).toBe(0);
        const owner = page.getByTestId("auth-account-tile-user-jonas");
        expect(await owner.getAttribute("data-dashboard-owner")).toBe("true");
        expect(await owner.getAttribute("data-selected")).toBe("true");
        await enterPin(page, "user-jonas", "5678");
      },
    ],
    [
      "in the parent area's calendar",
      "user-anna",
      "1234",
      async (page) => {
        await openAsAnna(browser, "/parent/calendars/cal-familie/view");
        await page.getByTestId("event-new-button").click();
      },
    ],
  ];

  it.each(hosts)("%s: a refused save offers the sign-in above the dialog, and the second save creates one event", async (_where, userId, pin, openCreateDialog) => {
    const { page, core } = browser;
    await openCreateDialog(page);
    const dialog = page.getByTestId("event-dialog");
    await expect.poll(() => dialog.isVisible()).toBe(true);
    const refusals = await refuseSessionOnce(page, "POST", "/calendar/events");
    await page.getByTestId("event-title-input").fill("Laternenbasteln");
    await page.getByTestId("event-save-button").click();

    await expect.poll(() => refusals.refused).toBe(1);
    // The refusal ended the session.
    await expect.poll(() => page.getByTestId("account-login-badge").count()).toBe(0);
    await signInAgainOverTheDialog(page, userId, pin, "Laternenbasteln");

    await page.getByTestId("event-save-button").click();
    await expect.poll(() => dialog.count()).toBe(0);
    const created = posts(await core.requests(), "/calendar/events");
    expect(created.map((entry) => [entry.status, entry.sessionUserId, (entry.body as { title: string }).title])).toEqual([
      [200, userId, "Laternenbasteln"],
    ]);
  });

  // Closing the sign-in leaves the dialog as it was; "Speichern" then asks for the sign-in from inside it.
  const closings: Array<[string, (page: Page) => Promise<void>]> = [
    ["Escape", (page) => page.keyboard.press("Escape")],
    ["its ✕", (page) => page.getByTestId("parent-auth-cancel-button").click()],
  ];
  it.each(hosts.slice(0, 2).map(([where, userId, pin, openCreateDialog], index) => [where, closings[index][0], userId, pin, openCreateDialog, closings[index][1]] as const))(
    "%s: the sign-in a refused save opened, closed with %s, leaves the dialog usable, and the draft is saved after signing in from it",
    async (_where, _closing, userId, pin, openCreateDialog, closeSignIn) => {
      const { page, core } = browser;
      await openCreateDialog(page);
      const dialog = page.getByTestId("event-dialog");
      await expect.poll(() => dialog.isVisible()).toBe(true);
      const offered = await dialog.locator("#event-calendar option").allTextContents();
      expect(offered.length).toBeGreaterThan(0);
      const refusals = await refuseSessionOnce(page, "POST", "/calendar/events");
      await page.getByTestId("event-title-input").fill("Laternenbasteln");
      await page.getByTestId("event-save-button").click();
      await expect.poll(() => refusals.refused).toBe(1);

      const signIn = page.getByTestId("parent-auth-modal");
      await expect.poll(() => signIn.isVisible()).toBe(true);
      await closeSignIn(page);
      await expect.poll(() => signIn.count()).toBe(0);
      const title = page.getByTestId("event-title-input");
      expect(await title.inputValue()).toBe("Laternenbasteln");
      expect(await title.isEnabled()).toBe(true);
      expect(await dialog.locator("#event-calendar option").allTextContents()).toEqual(offered);
      expect(await page.getByTestId("event-save-button").isEnabled()).toBe(true);

      await page.getByTestId("event-save-button").click();
      await expect.poll(() => signIn.isVisible()).toBe(true);
      await enterPin(page, userId, pin);
      await expect.poll(() => dialog.count()).toBe(0);
      const created = posts(await core.requests(), "/calendar/events");
      expect(created.map((entry) => [entry.status, entry.sessionUserId, (entry.body as { title: string }).title])).toEqual([
        [200, userId, "Laternenbasteln"],
      ]);
    },
  );

  it("a refused connection save ends the session, offers the sign-in and keeps the typed fields", async () => {
    const { page, core } = browser;
    await openAsAnna(browser, "/parents/integrations/lmscloud/new");
    const refusals = await refuseSessionOnce(page, "POST", "/integrations");
    const fields = {
      "integration-name-input": "Bücherei Ehrenfeld",
      "integration-portal-url-input": "https://ehrenfeld.example",
      "integration-login-input": "12345",
      "integration-password-input": "geheim",
    };
    for (const [testId, value] of Object.entries(fields)) await page.getByTestId(testId).fill(value);
    await page.getByTestId("integration-save-test-button").click();
    await expect.poll(() => refusals.refused).toBe(1);

    // The session is gone: the parent area asks for the sign-in where the page was.
    await expect.poll(() => page.getByTestId("parent-access-denied").count()).toBe(1);
    await expect.poll(() => page.getByTestId("parent-auth-modal").isVisible()).toBe(true);
    await enterPin(page, "user-anna", "1234");
    await expect.poll(() => page.getByTestId("integration-name-input").isVisible()).toBe(true);
    for (const [testId, value] of Object.entries(fields)) expect(await page.getByTestId(testId).inputValue()).toBe(value);

    await page.getByTestId("integration-save-test-button").click();
    await page.waitForURL(/\/parents\/integrations\/lmscloud\/[^/]+\/edit$/);
    expect(posts(await core.requests(), "/integrations").map((entry) => entry.status)).toEqual([200]);
  });

  it.each([
    ["\"Programm neustarten\"", "/settings/restart", async (page: Page) => page.getByTestId("system-restart-button").click()],
    [
      "the shutdown",
      "/settings/shutdown",
      async (page: Page) => {
        await page.getByTestId("runtime-shutdown-button").click();
        await page.getByTestId("runtime-shutdown-pin-input").fill("1234");
        await page.getByTestId("runtime-shutdown-confirm-button").click();
      },
    ],
  ])("%s refused as an expired sign-in: after signing in again the power card shows no old failure", async (_action, path, press) => {
    const { page } = browser;
    await openAsAnna(browser, "/parent/settings/system");
    const card = page.getByTestId("runtime-power-card");
    await expect.poll(() => card.isVisible()).toBe(true);
    const refusals = await refuseSessionOnce(page, "POST", path);
    await press(page);
    await expect.poll(() => refusals.refused).toBe(1);

    await expect.poll(() => page.getByTestId("parent-auth-modal").isVisible()).toBe(true);
    await enterPin(page, "user-anna", "1234");
    await expect.poll(() => card.isVisible()).toBe(true);
    expect(await card.getByRole("alert").count()).toBe(0);
    expect(await card.textContent()).not.toContain("Die Anmeldung ist abgelaufen");
  });

  it("with Ben signed in, \"Login\" in \"Zu bestätigen\" opens the parent sign-in", async () => {
    const { page } = browser;
    await browser.open("/calendar");
    await signInWithPin(page, "user-ben", "");
    await goInside(page, "/");
    const widget = page.locator("[data-widget-type='parent.verifications']");
    await widget.getByTestId("parent-verifications-login-button").click();

    await expect.poll(() => page.getByTestId("parent-auth-modal").isVisible()).toBe(true);
    expect(await page.getByTestId("auth-account-tile-user-anna").getAttribute("data-selected")).toBe("true");
    await enterPin(page, "user-anna", "1234");
    await expect.poll(() => widget.getByTestId("parent-verifications-auth-required").count()).toBe(0);
  });

  it("the profile page's return home closes the sign-in it opened, and the action waiting on it is not sent", async () => {
    const { page, core, coreOrigin } = browser;
    const family = (await (await page.request.get(`${coreOrigin}/api/v1/dashboard/family`)).json()).data;
    await page.clock.install();
    await browser.open("/profile/user-ben");
    // The time-out comes from the family dashboard; the timer restarts once it has arrived.
    await expect.poll(async () => (await core.requests()).some((entry) => entry.path === "/api/v1/dashboard/family")).toBe(true);
    await page.clock.runFor(500);

    await page.getByTestId("task-action-task-zimmer").click();
    const signIn = page.getByTestId("parent-auth-modal");
    await expect.poll(() => signIn.isVisible()).toBe(true);
    await page.clock.runFor(family.summary.profileTimeoutSeconds * 1000 + 1000);

    await expect.poll(() => new URL(page.url()).pathname).toBe("/f/demo");
    await expect.poll(() => signIn.count()).toBe(0);
    expect(posts(await core.requests(), "/tasks/task-zimmer/complete")).toEqual([]);
  });
});
