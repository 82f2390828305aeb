// Every page that edits or acts on a stored record waits for it: while the
// record's reply is held back the page says that it is loading and offers no
// field and no action; when the reply then fails it says why, in German, and
// still offers nothing to save. An empty form over a record still loading is
// how a save wipes stored data, so the calendar editor is also taken through
// a save once its delayed calendar has arrived.
import type { Page } from "playwright-core";
import { describe, expect, it } from "vitest";
import { useBrowserPage } from "./fixtures";
import { openAsAnna, writes } from "./parentArea";

const GONE = "Der Eintrag wurde nicht gefunden. Vielleicht wurde er inzwischen gelöscht.";
const FORBIDDEN = "Dafür fehlt die Berechtigung.";

interface Refusal {
  status: number;
  code: string;
}
const NOT_FOUND: Refusal = { status: 404, code: "NOT_FOUND" };
const REFUSED: Refusal = { status: 403, code: "FORBIDDEN" };

/** Holds the page's reads of `record` until the returned release is called, then answers them with `refusal`. */
async function holdThenRefuse(page: Page, record: RegExp, refusal: Refusal): Promise<() => void> {
  let release!: () => void;
  const released = new Promise<void>((done) => (release = done));
  await page.route(record, async (route) => {
    if (route.request().method() !== "GET") return route.continue();
    await released;
    await route.fulfill({
      status: refusal.status,
      contentType: "application/json",
      body: JSON.stringify({ error: { code: refusal.code, message: "refused in the test", details: null } }),
    });
  });
  return release;
}

/** The texts of the page's form controls and buttons that would take input or a tap right now. */
function offered(page: Page): Promise<string[]> {
  return page.locator("main").evaluate((main) =>
    [...main.querySelectorAll<HTMLElement>("input, select, textarea, button")]
      .filter((control) => !(control as HTMLButtonElement).disabled)
      .map((control) => control.dataset.testid ?? control.textContent?.trim() ?? control.tagName),
  );
}

interface EditingPage {
  name: string;
  path: string;
  record: RegExp;
  refusal: Refusal;
  /** The sentence of the failed load. */
  failure: string;
  /** What the page offers that the record does not decide: the way back, a reload. */
  offers: string[];
  /** Test ids of the status lines' prefix, when the page names them. */
  status?: string;
  /** Fields and actions that only exist with the record. */
  absent: string[];
  /** Actions that are drawn before the record, disabled. */
  disabled?: string[];
}

const PAGES: EditingPage[] = [
  {
    name: "calendar editor",
    path: "/parent/calendars/cal-familie/edit",
    record: /\/api\/v1\/calendars\/cal-familie$/,
    refusal: NOT_FOUND,
    failure: `Kalender konnte nicht geladen werden. ${GONE}`,
    offers: ["parent-back-button"],
    absent: ["calendar-name-input", "calendar-save-button", "calendar-access-user-ben-canView"],
  },
  {
    name: "calendar detail",
    path: "/parent/calendars/cal-familie/view",
    record: /\/api\/v1\/calendars\/cal-familie$/,
    refusal: NOT_FOUND,
    failure: `Kalender konnte nicht geladen werden. ${GONE}`,
    offers: ["parent-back-button"],
    absent: [],
    disabled: ["event-new-button"],
  },
  {
    name: "access page's face card",
    path: "/parent/profiles/user-ben/access",
    record: /\/api\/v1\/vision\/face-identities\?/,
    refusal: REFUSED,
    failure: `Gesichtsdaten konnten nicht geladen werden. ${FORBIDDEN}`,
    offers: ["face-refresh-button"],
    status: "face",
    absent: ["face-status", "face-count", "face-enroll-button", "face-remove-button"],
  },
  {
    name: "timetable editor",
    path: "/parent/timetables/tt-ben",
    record: /\/api\/v1\/timetables\/tt-ben\?/,
    refusal: NOT_FOUND,
    failure: `Stundenplan konnte nicht geladen werden. ${GONE}`,
    offers: [],
    absent: ["timetable-plan-name-input", "timetable-valid-to-input", "timetable-save-button"],
  },
  {
    name: "timetable editor copying a version",
    path: "/parent/timetables/tt-ben?mode=copy",
    record: /\/api\/v1\/timetables\/tt-ben\?/,
    refusal: NOT_FOUND,
    failure: `Stundenplan konnte nicht geladen werden. ${GONE}`,
    offers: [],
    absent: ["timetable-valid-from-input", "timetable-copy-source-version", "timetable-save-button"],
  },
  {
    name: "quick timetable editor",
    path: "/profile/user-lena/timetable/edit",
    record: /\/api\/v1\/users\/user-lena\/timetable\?/,
    refusal: NOT_FOUND,
    failure: `Stundenplan konnte nicht geladen werden. ${GONE}`,
    offers: [],
    absent: ["person-timetable-save-button"],
  },
  {
    name: "person editor",
    path: "/parents/people/user-ben/edit",
    record: /\/api\/v1\/users$/,
    refusal: REFUSED,
    failure: `Person konnte nicht geladen werden. ${FORBIDDEN}`,
    offers: [],
    absent: ["person-name-input", "person-role-select", "person-permission-admin", "person-save-button"],
  },
  {
    name: "connection form",
    path: "/parents/integrations/webuntis/int-webuntis/edit",
    record: /\/api\/v1\/integrations$/,
    refusal: REFUSED,
    failure: `Verbindung konnte nicht geladen werden. ${FORBIDDEN}`,
    offers: [],
    absent: ["integration-name-input", "integration-password-input", "integration-save-test-button"],
  },
  {
    name: "task editor",
    path: "/parents/tasks/task-zimmer/edit",
    record: /\/api\/v1\/tasks\/task-zimmer$/,
    refusal: NOT_FOUND,
    failure: `Aufgabe konnte nicht geladen werden. ${GONE}`,
    offers: [],
    absent: ["task-title-input", "task-due-at-input", "task-save-button"],
  },
  {
    name: "routine editor",
    path: "/parents/routines/rtpl-morgen/edit",
    record: /\/api\/v1\/routine-templates\/rtpl-morgen$/,
    refusal: NOT_FOUND,
    failure: `Routine konnte nicht geladen werden. ${GONE}`,
    offers: [],
    absent: ["routine-title-input", "routine-save-button"],
  },
  {
    name: "hardware switches",
    path: "/parent/settings/hardware",
    record: /\/api\/v1\/vision\/status$/,
    refusal: REFUSED,
    failure: `Einstellungen konnten nicht geladen werden. ${FORBIDDEN}`,
    offers: ["Aktualisieren"],
    status: "hardware-settings",
    absent: [],
    disabled: ["hardware-switch-visionEnabled", "hardware-switch-wakeOnMotion"],
  },
];

describe("a form is its loaded record", () => {
  const browser = useBrowserPage();

  it.each(PAGES)("$name: nothing to edit or do while its record loads, and after it failed only the reason", async (editing) => {
    const { page } = browser;
    const release = await holdThenRefuse(page, editing.record, editing.refusal);
    await openAsAnna(browser, editing.path);
    const status = editing.status ?? "record";

    const nothingOffered = async () => {
      expect(await offered(page)).toEqual(editing.offers);
      for (const testId of editing.absent) expect(await page.getByTestId(testId).count(), testId).toBe(0);
      for (const testId of editing.disabled ?? []) expect(await page.getByTestId(testId).isDisabled(), testId).toBe(true);
    };
    await expect.poll(() => page.getByTestId(`${status}-loading`).isVisible()).toBe(true);
    await nothingOffered();

    release();
    await expect.poll(() => page.getByTestId(`${status}-load-error`).textContent()).toBe(editing.failure);
    expect(await page.getByTestId(`${status}-loading`).count()).toBe(0);
    await nothingOffered();
  });

  it("calendar detail of a calendar the core does not have: says so and offers no Neu", async () => {
    const { page } = browser;
    await openAsAnna(browser, "/parent/calendars/cal-unbekannt/view");
    await expect.poll(() => page.getByTestId("record-load-error").textContent()).toBe(`Kalender konnte nicht geladen werden. ${GONE}`);
    expect(await page.getByTestId("calendar-detail-heading").textContent()).toBe("Kalender");
    expect(await page.getByTestId("event-new-button").isDisabled()).toBe(true);
    expect(await offered(page)).toEqual(["parent-back-button"]);
  });

  it("calendar editor: no PATCH before the calendar has arrived, and then the stored calendar is what is saved", async () => {
    const { page, core } = browser;
    let release!: () => void;
    const released = new Promise<void>((done) => (release = done));
    await page.route(/\/api\/v1\/calendars\/cal-familie$/, async (route) => {
      if (route.request().method() === "GET") await released;
      await route.continue();
    });
    await openAsAnna(browser, "/parent/calendars");
    await page.getByTestId("calendar-card-cal-familie").click();
    await expect.poll(() => page.getByTestId("record-loading").textContent()).toBe("Kalender wird geladen…");
    // What a parent would reach for: there is no name to type and no button to press.
    expect(await page.getByTestId("calendar-name-input").count()).toBe(0);
    expect(await page.getByTestId("calendar-save-button").count()).toBe(0);
    expect(writes(await core.requests(), "PATCH", "/calendars/cal-familie")).toEqual([]);

    release();
    const name = page.getByTestId("calendar-name-input");
    await expect.poll(() => name.inputValue()).toBe("Familie");
    expect(await page.getByTestId("calendar-access-user-ben-canView").isChecked()).toBe(true);
    await name.fill("Familie Berger");
    await page.getByTestId("calendar-save-button").click();
    await expect.poll(async () => writes(await core.requests(), "PATCH", "/calendars/cal-familie").length).toBe(1);
    const [patch] = writes(await core.requests(), "PATCH", "/calendars/cal-familie");
    const sent = patch.body as { name: string; isFamilyCalendar: boolean; access: Array<{ userId: string }> };
    expect(sent.name).toBe("Familie Berger");
    expect(sent.isFamilyCalendar).toBe(true);
    expect(sent.access.map((entry) => entry.userId).sort()).toEqual(["user-anna", "user-ben", "user-jonas", "user-lena"]);
  });
});
