// The timetable editor's time column holds its fields: the period, start and
// end fields of every row end inside it, so a press on the Monday cell
// beside them reaches that cell, at the kiosk's two window sizes.
import { describe, expect, it } from "vitest";
import { KIOSK_CONTEXT, KIOSK_WINDOW_SIZES, useBrowserPage } from "./fixtures";
import { openAsAnna } from "./parentArea";

describe.each(KIOSK_WINDOW_SIZES)("the timetable editor at $width x $height", (viewport) => {
  const browser = useBrowserPage({ ...KIOSK_CONTEXT, viewport });

  it("keeps the time fields inside the time column and the Monday cells pressable up to their edge", async () => {
    const { page } = browser;
    await openAsAnna(browser, "/parent/timetables/tt-ben");
    await expect.poll(() => page.getByTestId("timetable-row-start-0").inputValue()).toBe("08:00");

    const problems = await page.evaluate(() => {
      const found: string[] = [];
      for (const cell of document.querySelectorAll<HTMLElement>("[data-testid^='timetable-cell-MONDAY-']")) {
        const position = cell.dataset.testid!.replace("timetable-cell-MONDAY-", "");
        const monday = cell.getBoundingClientRect();
        for (const kind of ["period", "start", "end"]) {
          const field = document.querySelector(`[data-testid='timetable-row-${kind}-${position}']`);
          if (field && field.getBoundingClientRect().right > monday.left) found.push(`${kind} of row ${position} reaches into Monday`);
        }
        cell.scrollIntoView({ block: "center" });
        const edge = cell.getBoundingClientRect();
        const hit = document.elementFromPoint(edge.left + 2, edge.top + edge.height / 2);
        if (!hit || !cell.contains(hit)) found.push(`the left edge of Monday in row ${position} hits ${hit?.outerHTML.slice(0, 60)}`);
      }
      return found;
    });
    expect(problems).toEqual([]);
  });
});
