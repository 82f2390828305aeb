// Failures the family must see, told in German where they are looking: a
// wrong shutdown PIN inside its dialog, reads that were refused instead of
// "nothing there", a widget type this UI does not know, a catalogue that
// loads again after a failure, and log messages far too long for a card.
// Refusals the stand-in core cannot be made to give are staged with
// `page.route`; everything else is the stand-in core's own answer.
import type { Page, Route } from "playwright-core";
import { describe, expect, it } from "vitest";
import { LOG_PART_CHARACTERS } from "../src/features/system/logMessage";
import { signedInApi } from "./core";
import { useBrowserPage } from "./fixtures";
import { openAsAnna } from "./parentArea";
import { enterPin, signInWithPin } from "./session";

/** Answers requests of one method with the core's refusal; other methods go through. */
function refuse(method: string, status: number, code: string, message: string) {
  return (route: Route) =>
    route.request().method() === method
      ? route.fulfill({ status, contentType: "application/json", body: JSON.stringify({ error: { code, message, details: null } }) })
      : route.continue();
}

const refuseReads = (status: number, code: string, message: string) => refuse("GET", status, code, message);

/** Whether the element is inside the window and drawn on top at its centre (no backdrop over it). */
function visibleOnTop(page: Page, testId: string) {
  return page.getByTestId(testId).evaluate((element) => {
    const box = element.getBoundingClientRect();
    const hit = document.elementFromPoint(box.left + box.width / 2, box.top + box.height / 2);
    return box.top >= 0 && box.bottom <= window.innerHeight && hit !== null && element.contains(hit);
  });
}

async function boxOf(page: Page, testId: string) {
  const box = await page.getByTestId(testId).boundingBox();
  if (!box) throw new Error(`${testId} is not drawn`);
  return box;
}

describe("failures told where the family looks", () => {
  const browser = useBrowserPage();

  it("shows a wrong shutdown PIN inside the dialog at 1280x800, until the PIN is typed again", async () => {
    const { page } = browser;
    await openAsAnna(browser, "/parent/settings/system");
    await page.getByTestId("runtime-shutdown-button").click();
    const pin = page.getByTestId("runtime-shutdown-pin-input");
    await pin.fill("9999");
    await page.getByTestId("runtime-shutdown-confirm-button").click();

    const message = page.getByTestId("runtime-shutdown-dialog-error");
    await expect.poll(() => message.textContent()).toBe("PIN falsch.");
    expect(await visibleOnTop(page, "runtime-shutdown-dialog-error")).toBe(true);
    const [inside, dialog] = [await boxOf(page, "runtime-shutdown-dialog-error"), await boxOf(page, "runtime-shutdown-dialog")];
    expect(inside.y).toBeGreaterThanOrEqual(dialog.y);
    expect(inside.y + inside.height).toBeLessThanOrEqual(dialog.y + dialog.height);

    await pin.fill("99999");
    expect(await message.count()).toBe(0);
  });

  it("says that the backup list failed to load instead of that there are none", async () => {
    const { page } = browser;
    await page.route("**/api/v1/backup", refuseReads(500, "INTERNAL_ERROR", "The core failed to answer the request"));
    await openAsAnna(browser, "/parent/settings/system");
    await expect
      .poll(() => page.getByTestId("system-backups-error").textContent())
      .toBe("Backups konnten nicht geladen werden. Der Core konnte die Anfrage nicht bearbeiten. Bitte später erneut versuchen.");
    expect(await page.getByTestId("system-backup-card").textContent()).not.toContain("Keine Backups vorhanden.");
  });

  it.each([
    ["\"Wiederherstellen\" on the top row", "**/api/v1/backup/restore", 0, "system-backup-restore-error", "Das Backup ist beschädigt und wurde nicht eingespielt."],
    ["\"Wiederherstellen\" on the 25th row", "**/api/v1/backup/restore", 24, "system-backup-restore-error", "Das Backup ist beschädigt und wurde nicht eingespielt."],
    ["\"Backup erstellen\"", "**/api/v1/backup", null, "system-backup-create-error", "Der Core konnte die Anfrage nicht bearbeiten. Bitte später erneut versuchen."],
  ])("with 25 backups listed, a failed %s is told where the tap was, inside the window", async (_tap, path, row, testId, sentence) => {
    const { page, coreOrigin } = browser;
    const anna = await signedInApi(coreOrigin);
    const listed = await anna<unknown[]>("GET", "/backup");
    for (let more = listed.length; more < 25; more += 1) await anna("POST", "/backup");
    await page.route(
      path,
      path.endsWith("restore")
        ? refuse("POST", 422, "BACKUP_INVALID", "The backup does not fit the family's data and was not restored")
        : refuse("POST", 500, "INTERNAL_ERROR", "The core failed to answer the request"),
    );
    await openAsAnna(browser, "/parent/settings/system");
    const card = page.getByTestId("system-backup-card");
    const restoreButtons = card.getByRole("button", { name: "Wiederherstellen" });
    await expect.poll(() => restoreButtons.count()).toBe(25);

    await (row === null ? card.getByTestId("system-create-backup-button") : restoreButtons.nth(row)).click();
    await expect.poll(() => page.getByTestId(testId).textContent()).toBe(sentence);
    expect(await visibleOnTop(page, testId)).toBe(true);
    if (row !== null) {
      // Beside the row that was tapped.
      const [tapped, message] = [await restoreButtons.nth(row).boundingBox(), await boxOf(page, testId)];
      expect(message.y - (tapped!.y + tapped!.height)).toBeLessThan(40);
    }
  });

  it("says that the access page's reads were refused instead of showing no face and loading for ever", async () => {
    const { page } = browser;
    await page.route("**/api/v1/vision/face-identities?*", refuseReads(403, "FORBIDDEN", "Missing permission: admin.users.manage"));
    await page.route("**/api/v1/users/user-anna/passkeys", refuseReads(403, "FORBIDDEN", "Missing permission: admin.users.manage"));
    await browser.open("/parents");
    await enterPin(page, "user-anna", "1234");
    await page.getByTestId("admin-tile-people").click();
    await page.getByTestId("person-access-user-anna").click();

    await expect
      .poll(() => page.getByTestId("face-load-error").textContent())
      .toBe("Gesichtsdaten konnten nicht geladen werden. Dafür fehlt die Berechtigung.");
    await expect
      .poll(() => page.getByTestId("passkeys-load-error").textContent())
      .toBe("Passkeys konnten nicht geladen werden. Dafür fehlt die Berechtigung.");
    expect(await page.getByTestId("face-status").count()).toBe(0);
    expect(await page.getByTestId("passkeys-section").textContent()).not.toContain("Lädt.");
  });

  it("keeps a widget of an unknown type in its frame and names its type", async () => {
    const { page } = browser;
    await page.route("**/api/v1/dashboard/family", async (route) => {
      const response = await route.fetch();
      const body = (await response.json()) as { data: { widgets: Array<Record<string, unknown>> } };
      const [first] = body.data.widgets;
      body.data.widgets.push({ ...first, id: "w-garden", title: "Garten", widgetType: "garden.watering", settings: { beds: 3 }, renderData: { due: [] } });
      await route.fulfill({ response, json: body });
    });
    await browser.open("/");
    await expect
      .poll(() => page.getByTestId("widget-unsupported-w-garden").textContent())
      .toBe("Widget-Typ wird nicht unterstützt: garden.watering");
    expect(await page.getByTestId("dashboard-widget-title-w-garden").textContent()).toBe("Garten");
    // The rest of the dashboard is there as before: the demo family's 16 widgets and this one.
    expect(await page.locator("article[data-widget-type]").count()).toBe(17);
  });

  it("asks for the widget catalogue again when it is opened after a failed request", async () => {
    const { page } = browser;
    let failing = true;
    await page.route("**/api/v1/widgets/catalog", (route) =>
      failing
        ? route.fulfill({ status: 503, contentType: "application/json", body: JSON.stringify({ error: { code: "STARTING", message: "The core is starting" } }) })
        : route.continue(),
    );
    await browser.open("/");
    await signInWithPin(page, "user-anna", "1234");
    await page.getByTestId("dashboard-edit-button").click();
    await expect.poll(() => page.getByTestId("dashboard-edit-mode-indicator").isVisible()).toBe(true);
    await page.getByTestId("widget-add-button").click();
    await expect
      .poll(() => page.getByTestId("widget-catalog-error").textContent())
      .toBe("Widgets konnten nicht geladen werden. Der Core startet gerade. Bitte gleich erneut versuchen.");
    expect(await page.getByTestId("widget-catalog-dialog").textContent()).not.toContain("Keine Widgets verfügbar.");
    await page.getByTestId("widget-catalog-dialog").getByRole("button", { name: "Schliessen" }).click();

    failing = false;
    await page.getByTestId("widget-add-button").click();
    await expect.poll(() => page.getByTestId("widget-catalog-item-notes.board").isVisible()).toBe(true);
    expect(await page.getByTestId("widget-catalog-error").count()).toBe(0);
  });
});

describe("log messages far too long for a card", () => {
  const browser = useBrowserPage();
  const HUGE = `${"Sync-Lauf meldet eine sehr lange Zeile\n".repeat(53_000)}Ende`.slice(0, 2 * 1024 * 1024);
  const WORD = "x".repeat(200_000);

  it("shows the first few thousand characters of a 2 MiB message and of a 200,000-character word, and the whole on request, part by part", async () => {
    const { page } = browser;
    await page.route("**/api/v1/system-logs?*", async (route) => {
      const response = await route.fetch();
      const body = (await response.json()) as { data: Array<Record<string, unknown>>; meta: { count: number } };
      const record = (id: string, message: string) => ({
        id,
        timestamp: new Date().toISOString(),
        component: "core",
        stream: "stdout",
        severity: "info",
        message,
        fields: {},
        runtimeInstanceId: null,
        pid: 4242,
      });
      body.data.unshift(record("huge", HUGE), record("word", WORD));
      body.meta.count += 2;
      await route.fulfill({ response, json: body });
    });
    await openAsAnna(browser, "/parent/settings/logs");

    for (const id of ["huge", "word"]) {
      await expect.poll(() => page.getByTestId(`log-record-${id}`).isVisible()).toBe(true);
      const shown = (await page.getByTestId(`log-message-${id}`).textContent()) ?? "";
      expect(shown.length).toBeLessThanOrEqual(2001);
      expect(shown.endsWith("…")).toBe(true);
      // A card of a few hundred pixels, not hundreds of thousands.
      expect((await boxOf(page, `log-record-${id}`)).height).toBeLessThan(800);
    }

    // The whole text comes a part at a time, so no tap lays out megabytes at once.
    const full = page.getByTestId("log-message-full");
    const more = page.getByTestId("log-message-more");
    await page.getByTestId("log-show-all-huge").click();
    expect((await full.textContent())?.length).toBeLessThanOrEqual(LOG_PART_CHARACTERS);
    expect(HUGE.startsWith((await full.textContent()) ?? "-")).toBe(true);
    const dialog = await boxOf(page, "log-message-dialog");
    expect(dialog.y + dialog.height).toBeLessThanOrEqual(800);
    await more.click();
    await expect.poll(async () => (await full.textContent())?.length).toBeGreaterThan(LOG_PART_CHARACTERS);
    await page.getByTestId("log-message-dialog").getByRole("button", { name: "Schliessen" }).click();

    await page.getByTestId("log-show-all-word").click();
    await more.click();
    await expect.poll(() => more.count()).toBe(0);
    expect(await full.textContent()).toBe(WORD);
  });
});
