// The calendar widgets on the family dashboard: the agenda and the view,
// read-only for everyone and writable for a signed-in parent.
import { describe, expect, it } from "vitest";
import { zoneDateKey } from "../src/lib/dateKeys";
import { useBrowserPage } from "./fixtures";
import { pageFetches, queuedWorkDone, repliesRead } from "./pageFetches";
import { enterPin } from "./session";

describe("calendar widgets", () => {
  const browser = useBrowserPage();

  it("shows the agenda and the week to everyone and opens events read-only", async () => {
    const { page } = browser;
    await browser.open("/");
    const agenda = page.locator("[data-widget-type='calendar.agenda']");
    const swimming = agenda.getByTestId("calendar-widget-event-evt-schwimmen");
    await expect.poll(() => swimming.count()).toBe(1);
    expect(await swimming.textContent()).toMatch(/^Schwimmen\w{2}\., \d{2}\.\d{2}\., 15:00 - Familie$/);
    expect(await agenda.getByTestId("calendar-widget-new-event").count()).toBe(0);

    const view = page.locator("[data-widget-type='calendar.view']");
    await expect.poll(() => view.getByTestId("calendar-widget-event-evt-schwimmen").textContent()).toBe("15:00 - 16:00 Schwimmen");
    const today = zoneDateKey(new Date(), "Europe/Berlin");
    expect(await view.getByTestId(`calendar-hour-slot-${today}-12`).getAttribute("aria-disabled")).toBe("true");

    await swimming.click();
    const dialog = page.getByTestId("event-dialog");
    await expect.poll(() => dialog.getByRole("heading", { level: 2 }).textContent()).toBe("Termindetails");
    expect(await page.getByTestId("event-detail-location").textContent()).toBe("Agrippabad");
    await page.keyboard.press("Escape");
    expect(await dialog.isVisible()).toBe(true);
    await dialog.getByRole("button", { name: "Schliessen" }).last().click();
    await expect.poll(() => dialog.count()).toBe(0);
  });

  it("lets a signed-in parent create an event from the agenda with the session's token", async () => {
    const { page, core } = browser;
    await browser.open("/calendar");
    await page.getByTestId("login-button").click();
    for (const digit of "1234") await page.getByTestId(`parent-pin-key-${digit}`).click();
    await page.getByTestId("parent-unlock-button").click();
    await expect.poll(() => page.getByTestId("account-login-badge").getAttribute("title")).toBe("Anna angemeldet");
    await page.getByRole("link", { name: "Family Home" }).click();

    const agenda = page.locator("[data-widget-type='calendar.agenda']");
    await agenda.getByTestId("calendar-widget-new-event").click();
    const dialog = page.getByTestId("event-dialog");
    await expect.poll(() => dialog.getByRole("heading", { level: 2 }).textContent()).toBe("Termin erstellen");
    // The family's dashboard shows the calendars on the home screen only: "Schule" is not among them.
    expect(await dialog.locator("#event-calendar option").allTextContents()).toEqual(["Familie", "Sportverein"]);
    await page.getByTestId("event-title-input").fill("Elterncafé");
    await page.getByTestId("event-save-button").click();
    await expect.poll(() => dialog.count()).toBe(0);
    const created = (await core.requests()).find((entry) => entry.method === "POST" && entry.path === "/api/v1/calendar/events");
    expect(created).toMatchObject({ status: 200, sessionUserId: "user-anna", body: expect.objectContaining({ title: "Elterncafé", calendarId: "cal-familie" }) });

    // An event Anna may edit opens in the form.
    await agenda.getByTestId("calendar-widget-event-evt-schwimmen").click();
    await expect.poll(() => dialog.getByRole("heading", { level: 2 }).textContent()).toBe("Termin bearbeiten");
  });

  // On a person's page nobody is signed in: the page's person decides that "Termin" or the form is offered,
  // but the dialog is chosen for whoever then signs in.
  it.each([
    ["on Anna's page, \"Termin\" and Jonas signs in: the form with his calendars", "/profile/user-anna", "calendar-widget-new-event", "user-jonas", "5678", "Termin erstellen"],
    ["on Anna's page, \"Termin\" and Ben signs in, who may not create: no dialog", "/profile/user-anna", "calendar-widget-new-event", "user-ben", "", null],
    ["on Jonas's page, \"Schwimmen\" and Lena signs in, who may only look: the details", "/profile/user-jonas", "calendar-widget-event-evt-schwimmen", "user-lena", "", "Termindetails"],
    ["on Jonas's page, \"Schwimmen\" and Jonas signs in: the form", "/profile/user-jonas", "calendar-widget-event-evt-schwimmen", "user-jonas", "5678", "Termin bearbeiten"],
  ])("%s", async (_case, path, target, userId, pin, heading) => {
    const { page } = browser;
    await browser.open(path);
    const widget = page.locator("[data-widget-type^='calendar.']");
    await widget.getByTestId(target).first().click();
    const signIn = page.getByTestId("parent-auth-modal");
    await expect.poll(() => signIn.isVisible()).toBe(true);
    await enterPin(page, userId, pin);
    await expect.poll(() => signIn.count()).toBe(0);
    // The dialog waits for the rights of whoever signed in.
    await expect.poll(async () => (await pageFetches(page, `/api/v1/dashboard/users/${userId}`)).started).toBeGreaterThan(0);
    await repliesRead(page, "/api/v1/dashboard/users/");
    await queuedWorkDone(page);

    const dialog = page.getByTestId("event-dialog");
    if (heading === null) {
      expect(await dialog.count()).toBe(0);
      return;
    }
    await expect.poll(() => dialog.getByRole("heading", { level: 2 }).textContent()).toBe(heading);
    if (heading === "Termindetails") return;
    expect(await page.getByTestId("event-title-input").isEnabled()).toBe(true);
    expect((await dialog.locator("#event-calendar option").allTextContents()).length).toBeGreaterThan(0);
  });
});
