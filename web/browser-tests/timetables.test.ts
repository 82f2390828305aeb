// Timetables in Chromium against the stand-in core: the overview, the editor
// and its saves, CSV import and export, and a person's timetable pages.
import type { Page } from "playwright-core";
import { describe, expect, it } from "vitest";
import { addDaysToDateKey, zoneDateKey } from "../src/lib/dateKeys";
import { signedInApi } from "./core";
import { useBrowserPage } from "./fixtures";
import { openAsAnna } from "./parentArea";
import { goInside } from "./session";

type Browser = ReturnType<typeof useBrowserPage>;

/** The core's answer to a GET, read outside the page. */
async function coreGet<T>(browser: Browser, path: string, token?: string): Promise<T> {
  const response = await fetch(`${browser.coreOrigin}/api/v1${path}`, { headers: token ? { "x-session-token": token } : {} });
  return ((await response.json()) as { data: T }).data;
}

interface Entry {
  id: string;
  endTime?: string | null;
  weekday: string | null;
  subject: string;
  position: number;
  entryType: string;
}

const benEntries = async (browser: Browser) =>
  (await coreGet<{ entries: Entry[] }>(browser, "/timetables/tt-ben")).entries;

async function openCell(page: Page, weekday: string, position: number) {
  await page.getByTestId("timetable-grid").locator(`[data-testid="timetable-cell-${weekday}-${position}"]`).click();
}

/**
 * Anna types an end time into the second row of Ben's plan: the editor names
 * the row with the problem, and "Speichern" stays off, also when tapped.
 */
async function typeBenSecondEnd(browser: Browser, end: string, problem: string) {
  const { page } = browser;
  await openAsAnna(browser, "/parent/timetables/tt-ben");
  const save = page.getByTestId("timetable-save-button");
  await expect.poll(() => save.isDisabled()).toBe(false);
  await page.getByTestId("timetable-row-end-1").fill(end);
  await expect.poll(() => page.getByTestId("timetable-rows-error").textContent()).toBe(problem);
  expect(await save.isDisabled()).toBe(true);
  await save.click({ force: true });
  return save;
}

describe("timetable administration", () => {
  const browser = useBrowserPage();

  it("lists active plans with their start, and a deleted plan moves under the inactive ones until it is reactivated", async () => {
    const { page } = browser;
    await openAsAnna(browser, "/parent/timetables");
    await expect.poll(() => page.getByTestId("timetable-card-tt-lena").textContent()).toContain("seit ");
    expect(await page.getByTestId("timetable-status-tt-ben").textContent()).toBe("Aktiv");
    expect(await page.getByTestId("timetable-card-tt-ben").textContent()).toContain("geplant ab ");

    await page.getByTestId("timetable-delete-tt-lena").click();
    await page.getByTestId("confirmdialog-confirm-button").click();
    const inactiveSection = page.locator('[data-testid="timetable-inactive-heading"] ~ div [data-testid="timetable-card-tt-lena"]');
    await expect.poll(() => inactiveSection.count()).toBe(1);
    await page.getByTestId("timetable-reactivate-tt-lena").click();
    await expect.poll(() => inactiveSection.count()).toBe(0);
    expect(await page.getByTestId("timetable-status-tt-lena").textContent()).toBe("Aktiv");
  });

  it.each([
    {
      where: "the overview's Stundenplan Anzeigename, before a create editor without a name field",
      path: "/parent/timetables",
      field: (page: Page) => page.getByLabel("Stundenplan Anzeigename"),
      label: "Stundenplan Anzeigename",
      error: "timetable-name-error",
      buttons: ["timetable-create-button", "timetable-import-button"],
    },
    {
      where: "the editor's Anzeigename",
      path: "/parent/timetables/tt-ben",
      field: (page: Page) => page.getByTestId("timetable-plan-name-input"),
      label: "Anzeigename",
      error: "timetable-plan-name-error",
      buttons: ["timetable-save-button"],
    },
  ])("refuses a plan name over 160 characters where it is typed: $where", async ({ path, field, label, error, buttons }) => {
    const { page } = browser;
    await openAsAnna(browser, path);
    await field(page).fill("x".repeat(161));
    await expect.poll(() => page.getByTestId(error).textContent()).toBe(`„${label}“ darf höchstens 160 Zeichen lang sein.`);
    for (const button of buttons) expect(await page.getByTestId(button).isDisabled()).toBe(true);

    await field(page).fill("x".repeat(160));
    await expect.poll(() => page.getByTestId(error).count()).toBe(0);
    for (const button of buttons) await expect.poll(() => page.getByTestId(button).isDisabled()).toBe(false);
  });

  it("saves a changed cell with one PATCH, and asks before leaving only after a change", async () => {
    const { page, core } = browser;
    await openAsAnna(browser, "/parent/timetables/tt-ben");
    await expect.poll(() => page.getByTestId("timetable-detail-heading").textContent()).toBe("Klasse 3b");
    // Without a change, "Zurück" leaves at once.
    await page.getByTestId("timetable-discard-back-button").click();
    await expect.poll(() => page.url()).toMatch(/\/parent\/timetables$/);

    await goInside(page, "/parent/timetables/tt-ben");
    await openCell(page, "MONDAY", 0);
    const dialog = page.getByTestId("timetable-cell-dialog");
    expect(await dialog.getByRole("heading").textContent()).toBe("Montag, 08:00-08:45");
    await page.getByTestId("timetable-cell-subject-input").fill("Latein");
    await page.getByTestId("timetable-cell-save").click();
    await page.getByTestId("timetable-discard-back-button").click();
    expect(await page.getByText("Entwurf verwerfen?").isVisible()).toBe(true);
    await page.getByTestId("confirmdialog-cancel-button").click();

    const before = (await core.requests()).length;
    await page.getByTestId("timetable-save-button").click();
    await expect.poll(async () => (await benEntries(browser)).find((entry) => entry.id === "tt-ben-v1-monday-0")?.subject).toBe("Latein");
    const entryWrites = (await core.requests()).slice(before).filter((entry) => /timetable-(entries|versions)\//.test(entry.path) && entry.method !== "GET");
    expect(entryWrites.map((entry) => `${entry.method} ${entry.path}`)).toEqual(["PATCH /api/v1/timetable-entries/tt-ben-v1-monday-0"]);
  });

  it("completes a partly failed save without creating anything twice", async () => {
    const { page } = browser;
    await openAsAnna(browser, "/parent/timetables/tt-ben");
    await page.getByTestId("timetable-show-saturday-checkbox").check();
    await openCell(page, "SATURDAY", 0);
    await page.getByTestId("timetable-cell-subject-input").fill("Schach");
    await page.getByTestId("timetable-cell-save").click();
    await openCell(page, "SATURDAY", 1);
    // A subject longer than the contract allows never enters the draft.
    await page.getByTestId("timetable-cell-subject-input").fill("x".repeat(121));
    expect(await page.getByTestId("timetable-cell-input-error").textContent()).toBe("„Unterrichtsfach“ darf höchstens 120 Zeichen lang sein.");
    expect(await page.getByTestId("timetable-cell-save").isDisabled()).toBe(true);
    await page.getByTestId("timetable-cell-subject-input").fill("Theater");
    await page.getByTestId("timetable-cell-save").click();

    // The core refuses the second lesson once, as it refuses a subject it finds too long.
    let refused = false;
    await page.route("**/api/v1/timetable-versions/*/entries", (route) => {
      const request = route.request();
      if (refused || request.method() !== "POST" || (request.postDataJSON() as { subject?: string }).subject !== "Theater") return route.continue();
      refused = true;
      const details = [{ path: "subject", message: "Too big: expected string to have <=120 characters" }];
      return route.fulfill({ status: 400, json: { error: { code: "VALIDATION_ERROR", message: "Request validation failed", details } } });
    });
    await page.getByTestId("timetable-save-button").click();
    await expect
      .poll(() => page.getByTestId("timetable-save-error").textContent())
      .toBe("„Unterrichtsfach“ darf höchstens 120 Zeichen lang sein.");

    await page.getByTestId("timetable-save-button").click();
    await expect.poll(async () => (await benEntries(browser)).filter((entry) => entry.weekday === "SATURDAY").map((entry) => entry.subject).sort()).toEqual([
      "Schach",
      "Theater",
    ]);
  });

  it("gives the version of a half-failed new plan the date on screen when saved again", async () => {
    const { page, core } = browser;
    const today = zoneDateKey(new Date(), "Europe/Berlin");
    const [first, second] = [addDaysToDateKey(today, 7), addDaysToDateKey(today, 14)];
    await openAsAnna(browser, "/parent/timetables");
    await page.locator("select").first().selectOption("user-lena");
    await page.getByLabel("Stundenplan Anzeigename").fill("Musikschule");
    await page.getByLabel("Gültig ab").fill(first);
    await page.getByTestId("timetable-create-button").click();
    await page.getByTestId("timetable-empty-add-button").click();
    for (const [weekday, subject] of [["MONDAY", "Geige"], ["TUESDAY", "Chor"]]) {
      await openCell(page, weekday, 0);
      await page.getByTestId("timetable-cell-subject-input").fill(subject);
      await page.getByTestId("timetable-cell-save").click();
    }
    // The first attempt makes the plan and its version, then loses one lesson.
    let failOne = true;
    await page.route(/\/api\/v1\/timetable-versions\/[^/]+\/entries$/, async (route) => {
      if (failOne && route.request().postDataJSON()?.subject === "Chor") {
        failOne = false;
        await route.fulfill({ status: 503, contentType: "application/json", body: JSON.stringify({ error: { code: "STARTING", message: "starting" } }) });
        return;
      }
      await route.continue();
    });
    await page.getByTestId("timetable-save-button").click();
    await expect.poll(() => page.getByTestId("timetable-save-error").isVisible()).toBe(true);

    await page.getByTestId("timetable-valid-from-input").fill(second);
    await page.getByTestId("timetable-save-button").click();
    await expect.poll(() => page.url()).toMatch(/\/parent\/timetables\/tt[-_]/);
    const planId = decodeURIComponent(page.url().split("/").at(-1) ?? "");
    const requests = await core.requests();
    expect(requests.filter((entry) => entry.method === "POST" && entry.path === "/api/v1/timetables")).toHaveLength(1);
    const plan = await coreGet<{ versions: Array<{ id: string; validFrom: string }>; entries: Array<Entry & { timetableVersionId: string }> }>(
      browser,
      `/timetables/${encodeURIComponent(planId)}?date=${second}`,
    );
    const shown = plan.versions.find((version) => version.id === plan.entries[0]?.timetableVersionId);
    expect(shown?.validFrom).toBe(second);
    expect(plan.entries.map((entry) => entry.subject).sort()).toEqual(["Chor", "Geige"]);
  });

  it("blocks saving a row whose end time was cleared and names the row", async () => {
    const { page, core } = browser;
    const save = await typeBenSecondEnd(browser, "", "2. Std.: Zeile hat keine vollständige Zeitangabe. Stunden ohne Zeit können nicht gespeichert werden.");
    await page.getByTestId("timetable-row-end-1").fill("09:40");
    await expect.poll(() => page.getByTestId("timetable-rows-error").count()).toBe(0);
    expect(await save.isDisabled()).toBe(false);
    expect((await core.requests()).filter((entry) => entry.method !== "GET" && entry.path.includes("timetable"))).toEqual([]);
  });

  it("refuses a lesson ending at 25:99: the editor names the row and keeps Speichern off, and the core answers 400 to the same entry", async () => {
    const { page, core } = browser;
    const problem = "Endzeit „25:99“ gibt es nicht. Zeiten bitte als HH:MM von 00:00 bis 23:59 eingeben.";
    await typeBenSecondEnd(browser, "25:99", `2. Std.: ${problem}`);
    // The row's cells take no lesson at that time either.
    await openCell(page, "MONDAY", 1);
    expect(await page.getByTestId("timetable-cell-time-error").textContent()).toBe(problem);
    expect(await page.getByTestId("timetable-cell-save").isDisabled()).toBe(true);
    await page.getByTestId("timetable-cell-close").click();
    expect((await core.requests()).filter((entry) => entry.method !== "GET" && entry.path.includes("timetable"))).toEqual([]);

    const api = await signedInApi(browser.coreOrigin);
    const lesson = { entryType: "LESSON", weekday: "SATURDAY", periodNumber: 2, startTime: "08:50", endTime: "25:99", subject: "Schach", position: 1 };
    await expect(api("POST", "/timetable-versions/tt-ben-v1/entries", lesson)).rejects.toThrow(/: 400 .*VALIDATION_ERROR/);
    await expect(api("PATCH", "/timetable-entries/tt-ben-v1-monday-1", { endTime: "25:99" })).rejects.toThrow(/: 400 .*VALIDATION_ERROR/);
    expect((await benEntries(browser)).find((entry) => entry.id === "tt-ben-v1-monday-1")).toMatchObject({ endTime: "09:35" });
  });
});

describe("timetable CSV", () => {
  const browser = useBrowserPage();
  const header = "weekday,period,start_time,end_time,subject,room,teacher,note";

  it("validates pasted text, blocks an unknown weekday, and saves two lessons of one period in one row", async () => {
    const { page } = browser;
    await openAsAnna(browser, "/parent/timetables");
    await page.locator("select").first().selectOption("user-ben");
    await page.getByTestId("timetable-import-button").click();
    const text = page.getByTestId("timetable-import-csv-textarea");
    await text.fill(`${header}\nfunday,1,08:00,08:45,Mathe,,,\n`);
    await page.getByTestId("timetable-import-validate-button").click();
    await expect.poll(() => page.getByTestId("timetable-import-error").first().isVisible()).toBe(true);
    expect(await page.getByTestId("timetable-import-continue-button").isDisabled()).toBe(true);

    await text.fill(`${header}\nMONDAY,1,08:00,08:45,Mathe,,,\nTUESDAY,1,08:00,08:45,Deutsch,,,\n`);
    await page.getByTestId("timetable-import-validate-button").click();
    await expect.poll(() => page.getByTestId("timetable-import-summary").textContent()).toBe("2 Einträge, 2 Tage, 2 Fächer.");
    await page.getByTestId("timetable-import-continue-button").click();
    await expect.poll(() => page.getByTestId("timetable-detail-subtitle").textContent()).toBe("Import-Entwurf");
    await page.getByTestId("timetable-save-button").click();
    await expect.poll(() => page.url()).toMatch(/\/parent\/timetables\/tt[-_]/);
    const planId = decodeURIComponent(page.url().split("/").at(-1) ?? "");
    const plan = await coreGet<{ entries: Entry[] }>(browser, `/timetables/${encodeURIComponent(planId)}`);
    expect(plan.entries.map((entry) => [entry.weekday, entry.subject, entry.position])).toEqual([
      ["MONDAY", "Mathe", 0],
      ["TUESDAY", "Deutsch", 0],
    ]);
  });

  it("imports a new version into Ben's plan that ends before his planned version, which keeps its lessons", async () => {
    const { page } = browser;
    const today = zoneDateKey(new Date(), "Europe/Berlin");
    const day = (offset: number) => addDaysToDateKey(today, offset);
    // Ben's plan: tt-ben-v1 in force until day 29, tt-ben-v2 planned from day 30 with Friday's "Schwimmen".
    await openAsAnna(browser, "/parent/timetables");
    await page.getByTestId("timetable-import-version-tt-ben").click();
    expect(await page.getByTestId("timetable-import-target-valid-from").textContent()).toBe(day(1));
    const text = page.getByTestId("timetable-import-csv-textarea");
    await text.fill(`${header}\nMONDAY,1,08:00,08:45,Chor,,,\n`);
    await page.getByTestId("timetable-import-validate-button").click();
    await expect.poll(() => page.getByTestId("timetable-import-summary").textContent()).toBe("1 Einträge, 1 Tage, 1 Fächer.");

    // A check that fails takes the earlier result with it: nothing checked may lead on.
    await page.route("**/api/v1/timetables/csv/preview", (route) =>
      route.fulfill({ status: 503, json: { error: { code: "STARTING", message: "starting" } } }),
    );
    await page.getByTestId("timetable-import-validate-button").click();
    await expect.poll(() => page.getByTestId("timetable-import-error").textContent()).toBe("Der Core startet gerade. Bitte gleich erneut versuchen.");
    expect(await page.getByTestId("timetable-import-summary").count()).toBe(0);
    expect(await page.getByTestId("timetable-import-continue-button").isDisabled()).toBe(true);
    await page.unroute("**/api/v1/timetables/csv/preview");

    await page.getByTestId("timetable-import-validate-button").click();
    await expect.poll(() => page.getByTestId("timetable-import-continue-button").isEnabled()).toBe(true);
    await page.getByTestId("timetable-import-continue-button").click();
    await expect.poll(() => page.getByTestId("timetable-import-version-banner").textContent()).toContain(`endet am ${today}`);
    await page.getByTestId("timetable-save-button").click();
    await expect.poll(() => page.url()).toMatch(/\/parent\/timetables\/tt-ben$/);

    const plan = await coreGet<{ versions: Array<{ id: string; validFrom: string; validTo: string | null }> }>(browser, "/timetables/tt-ben");
    expect(plan.versions.map((version) => [version.id.startsWith("tt-ben-v") ? version.id : "new", version.validFrom, version.validTo])).toEqual([
      ["tt-ben-v1", plan.versions[0].validFrom, today],
      ["new", day(1), day(29)],
      ["tt-ben-v2", day(30), null],
    ]);
    const subjectsOn = async (offset: number) =>
      (await coreGet<{ entries: Entry[] }>(browser, `/timetables/tt-ben?date=${day(offset)}`)).entries.map((entry) => entry.subject);
    expect(await subjectsOn(1)).toEqual(["Chor"]);
    expect(await subjectsOn(30)).toContain("Schwimmen");
  });

  it("reads a Windows-1252 file with its umlauts", async () => {
    const { page } = browser;
    await openAsAnna(browser, "/parent/timetables");
    await page.getByTestId("timetable-import-button").click();
    const line = "MONDAY,1,08:00,08:45,\"Englisch für Anfänger, Übung\",,,";
    const bytes = Buffer.from(`${header}\n${line}\n`, "latin1");
    await page.getByTestId("timetable-import-file-input").setInputFiles({ name: "plan.csv", mimeType: "text/csv", buffer: bytes });
    await expect.poll(() => page.getByTestId("timetable-import-csv-textarea").inputValue()).toContain("Englisch für Anfänger, Übung");
  });

  it("exports stundenplan.csv, and its text imports to the same grid", async () => {
    const { page } = browser;
    await openAsAnna(browser, "/parent/timetables/tt-ben");
    await expect.poll(() => page.getByTestId("timetable-export-csv-button").isEnabled()).toBe(true);
    const [download] = await Promise.all([page.waitForEvent("download"), page.getByTestId("timetable-export-csv-button").click()]);
    expect(download.suggestedFilename()).toBe("stundenplan.csv");
    const path = await download.path();
    const { readFileSync } = await import("node:fs");
    const text = readFileSync(path, "utf8");
    expect(text.startsWith(`${header}\n`)).toBe(true);

    const token = await page.evaluate(async () => {
      const response = await fetch("/api/v1/auth/session/pin", {
        method: "POST",
        headers: { "content-type": "application/json" },
        body: JSON.stringify({ userId: "user-anna", pin: "1234" }),
      });
      return ((await response.json()) as { data: { sessionToken: string } }).data.sessionToken;
    });
    const preview = await fetch(`${browser.coreOrigin}/api/v1/timetables/csv/preview`, {
      method: "POST",
      headers: { "content-type": "application/json", "x-session-token": token },
      body: JSON.stringify({ csv: text }),
    });
    const imported = ((await preview.json()) as { data: { entries: Array<Omit<Entry, "id">>; errors: string[] } }).data;
    expect(imported.errors).toEqual([]);
    const grid = (entries: Array<Omit<Entry, "id">>) => entries.map((entry) => `${entry.position}/${entry.weekday}/${entry.subject}`).sort();
    expect(grid(imported.entries)).toEqual(grid(await benEntries(browser)));
  });
});

describe("a person's timetable", () => {
  const browser = useBrowserPage();

  it("shows a guest the plan without Bearbeiten, and lets a child who may edit save without a session", async () => {
    const { page, core } = browser;
    await browser.open("/profile/user-ben/timetable");
    await expect.poll(() => page.getByTestId("timetable-grid").isVisible()).toBe(true);
    await expect.poll(() => page.locator('[data-testid^="timetable-cell-label-MONDAY-"]').count()).toBeGreaterThan(0);
    expect(await page.getByTestId("person-timetable-edit-link").count()).toBe(0);

    await goInside(page, "/profile/user-lena/timetable");
    await page.getByTestId("person-timetable-edit-link").click();
    await openCell(page, "MONDAY", 0);
    await page.getByTestId("timetable-cell-subject-input").fill("Lesen");
    await page.getByTestId("timetable-cell-save").click();
    const before = (await core.requests()).length;
    await page.getByTestId("person-timetable-save-button").click();
    await expect.poll(() => page.url()).toMatch(/\/profile\/user-lena\/timetable$/);
    const writes = (await core.requests()).slice(before).filter((entry) => entry.path.startsWith("/api/v1/timetable-entries/"));
    expect(writes.map((entry) => [entry.method, entry.status, entry.sessionUserId])).toEqual([["PATCH", 200, null]]);

    // The same write for another person's plan, without a session, is refused.
    const refused = await fetch(`${browser.coreOrigin}/api/v1/timetable-entries/tt-ben-v1-monday-0`, {
      method: "PATCH",
      headers: { "content-type": "application/json" },
      body: JSON.stringify({ subject: "Lesen" }),
    });
    expect(refused.status).toBe(401);
  });
});
