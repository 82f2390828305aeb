// A gesture ends with its dialog: a double tap on the button that closes a
// dialog acts once, and its second tap never reaches what lay beneath (a cell
// of the grid, the card of the plan just deleted, an hour of the calendar).
import type { Locator, Page } from "playwright-core";
import { describe, expect, it } from "vitest";
import { zoneDateKey } from "../src/lib/dateKeys";
import { useBrowserPage } from "./fixtures";
import { framesDrawn } from "./pageFetches";
import { openAsAnna, signInAsAnna, writes } from "./parentArea";

type Browser = ReturnType<typeof useBrowserPage>;

const openDialogs = (page: Page) => page.locator("[data-modal-card]").count();

interface ClosingTap {
  name: string;
  /** Opens the dialog and returns the button whose tap closes it. */
  open(browser: Browser): Promise<Locator>;
  /** What the page shows, and the core received, after the double tap: the first tap's doing, nothing more. */
  check(browser: Browser): Promise<void>;
}

const CASES: ClosingTap[] = [
  {
    name: "Übernehmen in the cell dialog of the timetable editor",
    async open(browser) {
      const { page } = browser;
      await openAsAnna(browser, "/parent/timetables/tt-ben");
      await page.getByTestId("timetable-cell-MONDAY-1").click();
      await page.getByTestId("timetable-cell-subject-input").fill("Latein");
      return page.getByTestId("timetable-cell-save");
    },
    async check({ page }) {
      expect(await openDialogs(page)).toBe(0);
      expect(await page.getByTestId("timetable-cell-MONDAY-1").textContent()).toContain("Latein");
    },
  },
  {
    name: "Löschen in a plan's delete confirmation",
    async open(browser) {
      await openAsAnna(browser, "/parent/timetables");
      await browser.page.getByTestId("timetable-delete-tt-ben").click();
      return browser.page.getByTestId("confirmdialog-confirm-button");
    },
    async check(browser) {
      const { page, core } = browser;
      await expect.poll(async () => writes(await core.requests(), "DELETE", "/timetables/tt-ben").length).toBe(1);
      expect(new URL(page.url()).pathname).toBe("/f/demo/parent/timetables");
      expect(await openDialogs(page)).toBe(0);
    },
  },
  {
    name: "Abbrechen in the event dialog of the calendar",
    async open(browser) {
      const { page } = browser;
      await browser.open("/calendar");
      await signInAsAnna(page);
      const slot = page.getByTestId(`calendar-hour-slot-${zoneDateKey(new Date(), "Europe/Berlin")}-14`);
      // The rights are known once an empty slot may be used.
      await expect.poll(() => slot.getAttribute("aria-disabled")).toBeNull();
      await slot.click();
      return page.getByTestId("event-dialog").getByRole("button", { name: "Abbrechen" });
    },
    async check(browser) {
      expect(await openDialogs(browser.page)).toBe(0);
      expect((await browser.core.requests()).filter((entry) => entry.method === "POST" && entry.path.startsWith("/api/v1/calendar"))).toEqual([]);
    },
  },
];

describe("a double tap on the button that closes a dialog", () => {
  const browser = useBrowserPage();

  it.each(CASES)("$name acts once and opens nothing beneath", async (closingTap) => {
    const button = await closingTap.open(browser);
    await button.dblclick();
    // What the second tap would have opened is open by then.
    await framesDrawn(browser.page);
    await closingTap.check(browser);
  });
});
