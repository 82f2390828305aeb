// The kiosk calendar: the week grid, navigation, and creating and changing
// events, in Berlin time against the stand-in core.
import type { Page } from "playwright-core";
import { describe, expect, it } from "vitest";
import { addDaysToDateKey, zoneDateKey, zonedDateTimeToInstant } from "../src/lib/dateKeys";
import { useBrowserPage } from "./fixtures";
import { signInWithPin } from "./session";

/** A date key and a time as the event form shows them: day.month.year and 24 hours. */
const shown = (key: string, time: string) => `${key.slice(8, 10)}.${key.slice(5, 7)}.${key.slice(0, 4)} ${time}`;

const BERLIN = "Europe/Berlin";
const berlin = (date: string, time: string) => zonedDateTimeToInstant(date, `${time}:00`, BERLIN).toISOString();


/** Events made straight through the core's API, as Anna. */
async function createEvents(origin: string, events: Array<{ title: string; startAt: string; endAt: string; allDay?: boolean }>) {
  const api = async (path: string, body: unknown, token?: string) => {
    const response = await fetch(`${origin}/api/v1${path}`, {
      method: "POST",
      headers: { "content-type": "application/json", ...(token ? { "x-session-token": token } : {}) },
      body: JSON.stringify(body),
    });
    if (!response.ok) throw new Error(`${path}: ${response.status} ${await response.text()}`);
    return ((await response.json()) as { data: { id: string; sessionToken: string } }).data;
  };
  const { sessionToken } = await api("/auth/session/pin", { userId: "user-anna", pin: "1234" });
  const ids: string[] = [];
  for (const event of events) ids.push((await api("/calendar/events", { ...event, calendarId: "cal-familie" }, sessionToken)).id);
  return ids;
}

/** Anna opens the event form from an empty slot of the calendar as it stands at a moment. */
async function createFromSlot(browser: { page: Page; open(path: string): Promise<void> }, now: string, slotTestId: string) {
  const { page } = browser;
  await page.clock.setFixedTime(new Date(now));
  await browser.open("/calendar");
  await signInWithPin(page, "user-anna", "1234");
  const slot = page.getByTestId(slotTestId);
  await expect.poll(() => slot.getAttribute("aria-disabled")).toBeNull();
  await slot.click();
}

async function box(page: Page, testId: string) {
  const found = await page.getByTestId(testId).first().boundingBox();
  if (!found) throw new Error(`${testId} is not drawn`);
  return found;
}

describe("calendar page", () => {
  const browser = useBrowserPage();

  it("shows the weekly swimming signed out and its details stay open on Escape and the backdrop", async () => {
    const { page } = browser;
    await browser.open("/calendar");
    const swimming = page.getByTestId("calendar-widget-event-evt-schwimmen");
    await expect.poll(() => swimming.textContent()).toBe("15:00 - 16:00 Schwimmen");
    const today = zoneDateKey(new Date(), BERLIN);
    const slot = await box(page, `calendar-hour-slot-${today}-15`);
    expect(Math.abs((await box(page, "calendar-widget-event-evt-schwimmen")).y - slot.y)).toBeLessThan(2);

    await swimming.click();
    const dialog = page.getByTestId("event-dialog");
    await expect.poll(() => dialog.getByRole("heading", { level: 2 }).textContent()).toBe("Termindetails");
    expect(await page.getByTestId("event-detail-recurrence").textContent()).toBe("Einzeltermin einer Serie");
    expect(await page.getByTestId("event-detail-location").textContent()).toBe("Agrippabad");
    expect(await page.getByTestId("event-title-input").count()).toBe(0);

    await page.keyboard.press("Escape");
    await page.mouse.click(5, 5);
    await page.waitForTimeout(200);
    expect(await dialog.isVisible()).toBe(true);
    await dialog.getByRole("button", { name: "Schliessen" }).last().click();
    await expect.poll(() => dialog.count()).toBe(0);
  });

  it("lays overlapping events out in two equal lanes and keeps the 10:00 row on the day the clocks change", async () => {
    const { page, coreOrigin } = browser;
    // Sunday 28 March 2027: the clocks go forward at 02:00.
    await createEvents(coreOrigin, [
      { title: "Eins", startAt: berlin("2027-03-26", "09:00"), endAt: berlin("2027-03-26", "10:00") },
      { title: "Zwei", startAt: berlin("2027-03-26", "09:30"), endAt: berlin("2027-03-26", "10:30") },
      { title: "Drei", startAt: berlin("2027-03-26", "10:00"), endAt: berlin("2027-03-26", "11:00") },
      { title: "Sonntag", startAt: berlin("2027-03-28", "10:00"), endAt: berlin("2027-03-28", "11:00") },
    ]);
    await page.clock.setFixedTime(new Date(berlin("2027-03-24", "12:00")));
    await browser.open("/calendar");
    const chip = (title: string) => page.getByRole("button", { name: new RegExp(` ${title}$`) });
    await expect.poll(() => chip("Sonntag").count()).toBe(1);

    const [one, two, three] = await Promise.all(["Eins", "Zwei", "Drei"].map(async (title) => (await chip(title).boundingBox())!));
    expect(two.width).toBeCloseTo(one.width, 0);
    expect(three.width).toBeCloseTo(one.width, 0);
    expect(three.x).toBeCloseTo(one.x, 0);
    expect(two.x).toBeGreaterThan(one.x + one.width);
    const column = await box(page, "calendar-hour-slot-2027-03-26-09");
    // Each lane is half the column less its margins.
    expect(one.width + two.width).toBeGreaterThan(column.width - 20);

    const sunday = (await chip("Sonntag").boundingBox())!;
    const ten = await box(page, "calendar-hour-slot-2027-03-28-10");
    expect(Math.abs(sunday.y - ten.y)).toBeLessThan(2);
    expect(Math.abs(sunday.height - ten.height)).toBeLessThan(2);
    expect(await chip("Sonntag").textContent()).toBe("10:00 - 11:00 Sonntag");
  });

  it("goes from 31 January in the month view to February", async () => {
    const { page } = browser;
    await page.clock.setFixedTime(new Date(berlin("2027-01-31", "10:00")));
    await browser.open("/calendar");
    await page.getByRole("button", { name: "Monat", exact: true }).click();
    const title = page.getByTestId("calendar-range-title");
    await expect.poll(() => title.textContent()).toBe("Januar 2027");
    await page.getByRole("button", { name: "Nächster Zeitraum" }).click();
    await expect.poll(() => title.textContent()).toBe("Februar 2027");
    expect(await page.getByTestId("calendar-month-day-2027-02-28").count()).toBe(1);
    await page.getByRole("button", { name: "Jahr", exact: true }).click();
    await expect.poll(() => title.textContent()).toBe("2027");
  });

  it("creates a timed and an all-day event from empty slots tomorrow", async () => {
    const { page, core } = browser;
    const today = "2027-01-13";
    const tomorrow = addDaysToDateKey(today, 1);
    await page.clock.setFixedTime(new Date(berlin(today, "09:00")));
    await browser.open("/calendar");
    // Signed out, an empty slot cannot be used.
    expect(await page.getByTestId(`calendar-hour-slot-${tomorrow}-12`).getAttribute("aria-disabled")).toBe("true");
    await signInWithPin(page, "user-anna", "1234");

    const slot = page.getByTestId(`calendar-hour-slot-${tomorrow}-12`);
    await expect.poll(() => slot.getAttribute("aria-disabled")).toBeNull();
    await slot.click();
    const dialog = page.getByTestId("event-dialog");
    await expect.poll(() => dialog.getByRole("heading", { level: 2 }).textContent()).toBe("Termin erstellen");
    expect(await page.getByTestId("event-start-input").inputValue()).toBe(shown(tomorrow, "12:00"));
    expect(await page.getByTestId("event-end-input").inputValue()).toBe(shown(tomorrow, "13:00"));
    await page.getByTestId("event-title-input").fill("Kinderarzt");
    await page.getByTestId("event-participant-user-lena").check();
    await page.getByTestId("event-save-button").click();
    await expect.poll(() => dialog.count()).toBe(0);
    await expect.poll(() => page.getByRole("button", { name: "12:00 - 13:00 Kinderarzt" }).count()).toBe(1);

    await page.getByTestId(`calendar-allday-slot-${tomorrow}`).click();
    expect(await page.getByTestId("event-start-input").inputValue()).toBe(shown(tomorrow, "00:00"));
    expect(await page.getByTestId("event-all-day-input").isChecked()).toBe(false);
    await page.getByTestId("event-title-input").fill("Ferientag");
    await page.getByTestId("event-all-day-input").check();
    await page.getByTestId("event-save-button").click();
    await expect.poll(() => page.getByTestId(`calendar-allday-slot-${tomorrow}`).textContent()).toBe("Ferientag");

    const created = (await core.requests()).filter((entry) => entry.method === "POST" && entry.path === "/api/v1/calendar/events");
    expect(created.map((entry) => [entry.status, entry.sessionUserId, entry.body])).toEqual([
      [200, "user-anna", expect.objectContaining({ title: "Kinderarzt", calendarId: "cal-familie", startAt: berlin(tomorrow, "12:00"), endAt: berlin(tomorrow, "13:00"), allDay: false, location: null, participantUserIds: ["user-lena"] })],
      [200, "user-anna", expect.objectContaining({ title: "Ferientag", startAt: `${tomorrow}T00:00:00.000Z`, endAt: `${addDaysToDateKey(tomorrow, 1)}T00:00:00.000Z`, allDay: true })],
    ]);
    expect(berlin(tomorrow, "12:00")).toBe(`${tomorrow}T11:00:00.000Z`);
  });

  it("moves a start in the hour the clocks skip to 03:00, says so, and keeps the end typed", async () => {
    const { page, core } = browser;
    await createFromSlot(browser, berlin("2027-03-26", "09:00"), "calendar-hour-slot-2027-03-28-06");
    await page.getByTestId("event-title-input").fill("Nachtwanderung");
    await page.getByTestId("event-start-input").fill("2027-03-28T02:30");
    await page.getByTestId("event-end-input").fill("2027-03-28T03:30");
    expect(await page.getByTestId("event-start-input-note").textContent()).toBe(
      "„Start“: 02:30 gibt es am 28.03.2027 nicht (Zeitumstellung), gespeichert wird 03:00.",
    );
    expect(await page.getByTestId("event-end-input-note").count()).toBe(0);
    await page.getByTestId("event-save-button").click();
    await expect.poll(() => page.getByTestId("event-dialog").count()).toBe(0);

    const created = (await core.requests()).find((entry) => entry.method === "POST" && entry.path === "/api/v1/calendar/events");
    expect(created?.body).toMatchObject({ startAt: "2027-03-28T01:00:00.000Z", endAt: "2027-03-28T01:30:00.000Z" });

    // Reopened from the month cell, the event reads 03:00 to 03:30.
    await page.getByRole("button", { name: "Monat", exact: true }).click();
    const chip = page.getByRole("button", { name: "03:00 Nachtwanderung" });
    await expect.poll(() => chip.count()).toBe(1);
    await chip.click();
    expect(await page.getByTestId("event-start-input").inputValue()).toBe("28.03.2027 03:00");
    expect(await page.getByTestId("event-end-input").inputValue()).toBe("28.03.2027 03:30");
  });

  it("keeps an all-day event whose end day cannot be read from being saved, and asks for a day", async () => {
    const { page, core } = browser;
    await createFromSlot(browser, berlin("2026-12-21", "09:00"), "calendar-allday-slot-2026-12-22");
    await page.getByTestId("event-title-input").fill("Skiurlaub");
    await page.getByTestId("event-all-day-input").check();
    const start = page.getByTestId("event-start-input");
    // All-day: the fields hold days, without a time.
    expect(await start.inputValue()).toBe("22.12.2026");
    await start.fill("28.12.2026");
    await page.getByTestId("event-end-input").fill("10.13.2027");
    await page.getByTestId("event-save-button").click();
    await expect.poll(() => page.getByTestId("event-time-error").textContent()).toBe("„Ende“ bitte als TT.MM.JJJJ angeben");
    expect(await page.getByText("Bitte das Datum als TT.MM.JJJJ eingeben.").count()).toBe(1);
    expect(await page.getByTestId("event-dialog").count()).toBe(1);
    expect((await core.requests()).filter((entry) => entry.method === "POST" && entry.path === "/api/v1/calendar/events")).toEqual([]);

    await page.getByTestId("event-end-input").fill("03.01.2027");
    await expect.poll(() => page.getByTestId("event-time-error").count()).toBe(0);
    await page.getByTestId("event-save-button").click();
    await expect.poll(() => page.getByTestId("event-dialog").count()).toBe(0);
    const created = (await core.requests()).filter((entry) => entry.method === "POST" && entry.path === "/api/v1/calendar/events");
    expect(created.map((entry) => entry.body)).toEqual([
      expect.objectContaining({ title: "Skiurlaub", allDay: true, startAt: "2026-12-28T00:00:00.000Z", endAt: "2027-01-03T00:00:00.000Z" }),
    ]);
  });

  it("keeps a typed title while the event is changed elsewhere, then saves it", async () => {
    const { page, core } = browser;
    await browser.open("/calendar");
    await browser.eventStreamReady();
    await signInWithPin(page, "user-anna", "1234");
    // The rights are known once an empty slot may be used.
    const today = zoneDateKey(new Date(), BERLIN);
    await expect.poll(() => page.getByTestId(`calendar-hour-slot-${today}-06`).getAttribute("aria-disabled")).toBeNull();
    await page.getByTestId("calendar-widget-event-evt-schwimmen").click();
    await expect.poll(() => page.getByTestId("event-dialog").getByRole("heading", { level: 2 }).textContent()).toBe("Termin bearbeiten");
    // A local series: no scope choice.
    expect(await page.getByText("Dieser Termin ist Teil einer Terminserie.").count()).toBe(1);
    expect(await page.getByRole("radio").count()).toBe(0);
    await page.getByTestId("event-title-input").fill("Schwimmen mit Oma");

    const eventFetches = async () =>
      (await core.requests()).filter((entry) => entry.method === "GET" && entry.path.startsWith("/api/v1/calendar/events")).length;
    const before = await eventFetches();
    await core.emit("calendar.event.updated", { eventId: "evt-schwimmen", calendarId: "cal-familie" });
    await expect.poll(eventFetches).toBeGreaterThan(before);
    expect(await page.getByTestId("event-title-input").inputValue()).toBe("Schwimmen mit Oma");

    await page.getByTestId("event-save-button").click();
    await expect.poll(() => page.getByTestId("event-dialog").count()).toBe(0);
    const patch = (await core.requests()).find((entry) => entry.method === "PATCH");
    expect(patch).toMatchObject({ path: "/api/v1/calendar/events/evt-schwimmen", status: 200 });
    expect(patch?.body).toMatchObject({ title: "Schwimmen mit Oma", recurrenceEditScope: "THIS_INSTANCE", allDay: false });
    expect(patch?.body).not.toHaveProperty("calendarId");
  });
});
