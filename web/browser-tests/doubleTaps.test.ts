// Every button that creates, changes, deletes or acts sends once for a double
// tap. The core's reply is held back until the page has had both clicks and
// a few frames, as on a slow kiosk board; the page's own count of what it
// sent and the stand-in core's request log must then both show one request.
import type { Locator, Page } from "playwright-core";
import { describe, expect, it } from "vitest";
import { signedInApi } from "./core";
import { useBrowserPage } from "./fixtures";
import { framesDrawn, sentToCore } from "./pageFetches";
import { openAsAnna } from "./parentArea";
import { addVirtualAuthenticator, enterPin, signInWithPin } from "./session";

type Browser = ReturnType<typeof useBrowserPage>;

/** Holds the core's replies to one kind of request until `release`. */
async function holdReplies(page: Page, method: string, path: string) {
  let release!: () => void;
  const gate = new Promise<void>((open) => (release = open));
  await page.route(
    (url) => url.pathname.endsWith(`/api/v1${path}`),
    async (route) => {
      if (route.request().method() !== method) return route.fallback();
      await gate;
      await route.continue();
    },
  );
  return release;
}

/** Two clicks in one task of the page: no render can come between them. */
const clickTwiceInOneTask = (button: Locator) =>
  button.evaluate((element) => {
    (element as HTMLElement).click();
    (element as HTMLElement).click();
  });

async function openAccessPage(browser: Browser, userId: string) {
  await browser.open("/parents");
  await enterPin(browser.page, "user-anna", "1234");
  await browser.page.getByTestId("admin-tile-people").click();
  await browser.page.getByTestId(`person-access-${userId}`).click();
}

/** Registers a passkey for Anna on her access page and returns its id. */
async function registerPasskey(browser: Browser): Promise<string> {
  const { page } = browser;
  await addVirtualAuthenticator(page);
  await openAccessPage(browser, "user-anna");
  await page.getByTestId("passkey-name-input").fill("Küchen-Tablet");
  await page.getByTestId("profile-passkey-other-button").click();
  const row = page.locator('[data-testid^="passkey-row-"]');
  await expect.poll(() => row.count()).toBe(1);
  return (await row.getAttribute("data-testid"))!.replace("passkey-row-", "");
}

async function openFamilyHomeAsAnna(browser: Browser) {
  await browser.open("/");
  await expect.poll(() => browser.page.locator("[data-testid^='dashboard-widget-']").count()).toBeGreaterThan(0);
  await signInWithPin(browser.page, "user-anna", "1234");
}

const milkNote = (page: Page) => page.getByTestId("note-note-milch");

interface DoubleTapCase {
  button: string;
  method: string;
  path: string | ((browser: Browser) => string);
  /** Brings the page to the button and returns it. */
  prepare(browser: Browser): Promise<Locator>;
  /** Taps as a real double click (the card around the button may react to one). */
  realDoubleClick?: boolean;
  /** What the page shows once the one request is answered. */
  settled(page: Page): Promise<void>;
}

let passkeyId = "";

const CASES: DoubleTapCase[] = [
  {
    button: "Speichern of a new task",
    method: "POST",
    path: "/tasks",
    async prepare(browser) {
      await openAsAnna(browser, "/parents/tasks/new");
      await browser.page.getByTestId("task-title-input").fill("Fahrrad putzen");
      await browser.page.getByTestId("assignee-toggle-user-ben").click();
      return browser.page.getByTestId("task-save-button");
    },
    settled: (page) => page.waitForURL(/\/parents\/tasks$/),
  },
  {
    button: "Speichern of a new routine",
    method: "POST",
    path: "/routine-templates",
    async prepare(browser) {
      await openAsAnna(browser, "/parents/routines/new");
      await browser.page.getByTestId("routine-title-input").fill("Schulmorgen");
      await browser.page.getByTestId("assignee-toggle-user-ben").click();
      return browser.page.getByTestId("routine-save-button");
    },
    settled: (page) => page.waitForURL(/\/parents\/routines$/),
  },
  {
    button: "Kalender speichern",
    method: "POST",
    path: "/calendars",
    async prepare(browser) {
      await openAsAnna(browser, "/parent/calendars/new");
      await browser.page.getByTestId("calendar-name-input").fill("Schwimmverein");
      return browser.page.getByTestId("calendar-save-button");
    },
    settled: (page) => page.waitForURL(/\/parent\/calendars$/),
  },
  {
    button: "Kalender speichern of a Google import",
    method: "POST",
    path: "/calendar/google/import",
    async prepare(browser) {
      const { page } = browser;
      await openAsAnna(browser, "/parent/calendars/new");
      await page.getByTestId("calendar-type-google").check();
      await page.getByTestId("google-auth-url-button").click();
      const popup = browser.context.waitForEvent("page");
      await page.getByTestId("google-open-button").click();
      await (await popup).waitForLoadState();
      // The page asks the core for the outcome every 1.5 s.
      await expect.poll(() => page.getByText("Google ist verbunden").count(), { timeout: 15_000 }).toBe(1);
      await page.getByTestId("google-calendar-select").selectOption("de.german#holiday@group.v.calendar.google.com");
      return page.getByTestId("calendar-save-button");
    },
    settled: (page) => page.waitForURL(/\/parent\/calendars$/),
  },
  {
    button: "a catalogue entry in dashboard edit mode",
    method: "POST",
    path: "/dashboard-layouts/widgets",
    async prepare(browser) {
      const { page } = browser;
      await openFamilyHomeAsAnna(browser);
      await page.getByTestId("dashboard-edit-button").click();
      await expect.poll(() => page.getByTestId("dashboard-edit-mode-indicator").isVisible()).toBe(true);
      await page.getByTestId("widget-add-button").click();
      return page.getByTestId("widget-catalog-item-notes.board");
    },
    settled: async (page) => expect.poll(() => page.getByTestId("widget-catalog-dialog").count()).toBe(0),
  },
  {
    button: "Aktuellen Entwurf laden after another device published",
    method: "POST",
    path: "/dashboard-layouts/edit",
    async prepare(browser) {
      const { page } = browser;
      await openFamilyHomeAsAnna(browser);
      await page.getByTestId("dashboard-edit-button").click();
      await expect.poll(() => page.getByTestId("dashboard-widget-count-label").textContent()).toBe("16 Widgets");
      // Another kiosk publishes the draft meanwhile: this one's next save is refused.
      await (await signedInApi(browser.coreOrigin))("POST", "/dashboard-layouts/publish", { type: "FAMILY" });
      await page.getByTestId("dashboard-publish-button").click();
      return page.getByTestId("dashboard-load-draft-button");
    },
    settled: async (page) => expect.poll(() => page.getByTestId("dashboard-conflict").count()).toBe(0),
  },
  {
    button: "Gesicht einrichten",
    method: "POST",
    path: "/vision/enrollments",
    async prepare(browser) {
      await openAccessPage(browser, "user-ben");
      await expect.poll(() => browser.page.getByTestId("profile-access-heading").textContent()).toBe("Ben");
      return browser.page.getByTestId("face-enroll-button");
    },
    settled: async (page) => expect.poll(() => page.getByTestId("face-enrollment-card").count()).toBe(1),
  },
  {
    button: "a passkey's bin",
    method: "POST",
    path: () => `/users/user-anna/passkeys/${passkeyId}/revoke`,
    async prepare(browser) {
      passkeyId = await registerPasskey(browser);
      return browser.page.getByTestId(`passkey-remove-${passkeyId}`);
    },
    async settled(page) {
      await expect.poll(() => page.getByTestId("profile-passkey-status").textContent()).toBe("Passkey entfernt.");
      await expect.poll(() => page.locator('[data-testid^="passkey-row-"]').count()).toBe(0);
    },
  },
  {
    button: "a note's Löschen as a moderator",
    method: "DELETE",
    path: "/note-board-items/note-milch",
    async prepare(browser) {
      await openFamilyHomeAsAnna(browser);
      return milkNote(browser.page).getByRole("button", { name: "Löschen" });
    },
    realDoubleClick: true,
    async settled(page) {
      await expect.poll(() => milkNote(page).count()).toBe(0);
      // The double click stayed with the button: no editor for the deleted note.
      expect(await page.getByTestId("note-editor-dialog").count()).toBe(0);
    },
  },
  {
    button: "a note's Archivieren as a moderator",
    method: "POST",
    path: "/note-board-items/note-milch/archive",
    async prepare(browser) {
      await openFamilyHomeAsAnna(browser);
      return milkNote(browser.page).getByRole("button", { name: "Archivieren" });
    },
    realDoubleClick: true,
    async settled(page) {
      await expect.poll(() => milkNote(page).count()).toBe(0);
      expect(await page.getByTestId("note-editor-dialog").count()).toBe(0);
    },
  },
  {
    button: "football's Aktualisieren",
    method: "POST",
    path: "/football/matches/refresh",
    async prepare(browser) {
      await browser.core.football({ remaining: 90 });
      await browser.open("/");
      const widget = browser.page.locator("[data-widget-type='football.matches']").first();
      await widget.scrollIntoViewIfNeeded();
      return widget.getByTitle("Aktualisieren");
    },
    settled: async (page) =>
      expect.poll(() => page.locator("[data-widget-type='football.matches']").first().getByTestId("football-quota").textContent()).toContain("API 11/100"),
  },
  {
    button: "Programm neustarten",
    method: "POST",
    path: "/settings/restart",
    async prepare(browser) {
      await openAsAnna(browser, "/parent/settings/system");
      return browser.page.getByTestId("system-restart-button");
    },
    // The stand-in core runs without a supervisor and says so.
    settled: async (page) => expect.poll(() => page.getByTestId("runtime-power-card").textContent()).toContain("Supervisor"),
  },
  {
    button: "Endgültig beenden",
    method: "POST",
    path: "/settings/shutdown",
    async prepare(browser) {
      const { page } = browser;
      await openAsAnna(browser, "/parent/settings/system");
      await page.getByTestId("runtime-shutdown-button").click();
      await page.getByTestId("runtime-shutdown-pin-input").fill("1234");
      return page.getByTestId("runtime-shutdown-confirm-button");
    },
    settled: async (page) =>
      expect.poll(() => page.getByTestId("runtime-shutdown-error").textContent()).toBe("Die Anwendung läuft nicht unter dem Supervisor."),
  },
  {
    button: "Family speichern on the set-up form",
    method: "POST",
    path: "/setup/family",
    async prepare(browser) {
      const { page } = browser;
      await browser.core.reset({ family: false });
      await browser.open("/");
      await page.getByTestId("setup-family-name-input").fill("Familie Sommer");
      await page.getByTestId("setup-parent-name-input").fill("Mia");
      await page.getByTestId("setup-parent-pin-input").fill("1234");
      return page.getByTestId("setup-save-button");
    },
    settled: async (page) => expect.poll(() => page.locator("[data-testid^='profile-card-']").allTextContents()).toEqual([expect.stringContaining("Mia")]),
  },
  {
    button: "a connection's delete confirmation",
    method: "DELETE",
    path: "/integrations/int-webuntis",
    async prepare(browser) {
      await openAsAnna(browser, "/parents/integrations");
      await browser.page.getByTestId("integration-delete-int-webuntis").click();
      return browser.page.getByTestId("confirmdialog-confirm-button");
    },
    settled: async (page) => expect.poll(() => page.getByTestId("integration-row-int-webuntis").count()).toBe(0),
  },
];

describe("double taps", () => {
  const browser = useBrowserPage();

  it.each(CASES)("$button sends one request", async (tap) => {
    const { page, core } = browser;
    const button = await tap.prepare(browser);
    await button.waitFor();
    const path = typeof tap.path === "function" ? tap.path(browser) : tap.path;
    // What getting to the button sent already (starting to edit, for the draft's reload) does not count.
    const before = await sentToCore(page, tap.method, path);
    const release = await holdReplies(page, tap.method, path);

    if (tap.realDoubleClick) await button.dblclick();
    else await clickTwiceInOneTask(button);
    await expect.poll(() => sentToCore(page, tap.method, path)).toBeGreaterThan(before);
    await framesDrawn(page);
    const sent = (await sentToCore(page, tap.method, path)) - before;
    release();

    const logged = async () => (await core.requests()).filter((entry) => entry.method === tap.method && entry.path === `/api/v1${path}`);
    await expect.poll(async () => (await logged()).length).toBe(before + sent);
    expect(sent).toBe(1);
    await tap.settled(page);
    expect(await sentToCore(page, tap.method, path)).toBe(before + 1);
  });

  it("counts a revoke of a passkey that is already gone as done, and the list follows", async () => {
    const { page, core, coreOrigin } = browser;
    const id = await registerPasskey(browser);
    // Another screen was quicker: the passkey goes through the core directly.
    const login = await fetch(`${coreOrigin}/api/v1/auth/session/pin`, {
      method: "POST",
      headers: { "content-type": "application/json" },
      body: JSON.stringify({ userId: "user-anna", pin: "1234" }),
    });
    const { sessionToken } = ((await login.json()) as { data: { sessionToken: string } }).data;
    const revoked = await fetch(`${coreOrigin}/api/v1/users/user-anna/passkeys/${id}/revoke`, {
      method: "POST",
      headers: { "content-type": "application/json", "x-session-token": sessionToken },
    });
    expect(revoked.status).toBe(200);

    await page.getByTestId(`passkey-remove-${id}`).click();
    await expect.poll(() => page.getByTestId("profile-passkey-status").textContent()).toBe("Passkey entfernt.");
    await expect.poll(() => page.locator('[data-testid^="passkey-row-"]').count()).toBe(0);
    const statuses = (await core.requests()).filter((entry) => entry.path.endsWith(`/passkeys/${id}/revoke`)).map((entry) => entry.status);
    expect(statuses).toEqual([200, 404]);
  });
});
