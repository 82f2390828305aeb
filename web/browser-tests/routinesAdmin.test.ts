import { describe, expect, it } from "vitest";
import { signedInApi } from "./core";
import { useBrowserPage } from "./fixtures";
import { openAsAnna, writes } from "./parentArea";

describe("routines administration", () => {
  const browser = useBrowserPage();

  it("saves weekday and chosen-day routines, refuses an end before the start, and duplicates with a POST", async () => {
    const { page, core } = browser;
    await openAsAnna(browser, "/parents/routines");

    // Weekdays 07:00 to 08:00 with the three steps of a new draft.
    await page.getByTestId("routines-new-button").click();
    await page.getByTestId("routine-title-input").fill("Schulmorgen");
    await page.getByTestId("assignee-toggle-user-ben").click();
    await page.getByTestId("routine-recurrence-weekdays").click();
    await page.getByTestId("routine-save-button").click();
    await page.waitForURL(/\/parents\/routines$/);

    // Chosen days: everything off, then Saturday before Monday.
    await page.getByTestId("routines-new-button").click();
    await page.getByTestId("routine-title-input").fill("Wochenende");
    await page.getByTestId("assignee-toggle-user-ben").click();
    await page.getByTestId("routine-recurrence-custom").click();
    for (const day of ["MO", "TU", "WE", "TH", "FR", "SA", "MO"]) await page.getByTestId(`routine-day-${day}`).click();
    await page.getByTestId("routine-visible-from-input").fill("08:00");
    await page.getByTestId("routine-visible-until-input").fill("07:00");
    await page.getByTestId("routine-save-button").click();
    await expect.poll(() => page.getByTestId("routine-form-error").textContent()).toBe("Endzeit muss nach Startzeit liegen");
    await page.getByTestId("routine-visible-until-input").fill("09:00");
    await page.getByTestId("routine-save-button").click();
    await page.waitForURL(/\/parents\/routines$/);

    const created = writes(await core.requests(), "POST", "/routine-templates").map((entry) => entry.body);
    expect(created).toEqual([
      {
        title: "Schulmorgen",
        description: null,
        assigneeIds: ["user-ben"],
        recurrenceRule: "FREQ=WEEKLY;BYDAY=MO,TU,WE,TH,FR",
        verificationRequired: false,
        visibleFromTime: "07:00",
        visibleUntilTime: "08:00",
        active: true,
        steps: [
          { title: "Bett machen", required: true },
          { title: "Schulbrot einpacken", required: true },
          { title: "Zähne putzen", required: true },
        ],
      },
      expect.objectContaining({ title: "Wochenende", recurrenceRule: "FREQ=WEEKLY;BYDAY=SA,MO", visibleFromTime: "08:00", visibleUntilTime: "09:00" }),
    ]);
    const weekend = page.locator('[data-testid^="routine-template-row-"]', { hasText: "Wochenende" });
    await expect.poll(() => weekend.getByText("Sa, Mo").count()).toBe(1);

    // Duplicating the demo's morning routine.
    await page.getByTestId("routine-template-row-rtpl-morgen").getByLabel("Routine duplizieren").click();
    await expect.poll(() => page.getByTestId("routine-title-input").inputValue()).toBe("Morgenroutine Kopie");
    await page.getByTestId("routine-save-button").click();
    await page.waitForURL(/\/parents\/routines$/);
    const copies = writes(await core.requests(), "POST", "/routine-templates");
    expect(copies.at(-1)?.body).toMatchObject({
      title: "Morgenroutine Kopie",
      assigneeIds: ["user-ben", "user-lena"],
      recurrenceRule: "FREQ=DAILY",
      visibleFromTime: "06:00",
      visibleUntilTime: "08:30",
    });
    expect(writes(await core.requests(), "PATCH", "/routine-templates/rtpl-morgen")).toEqual([]);
    await expect.poll(() => page.locator('[data-testid^="routine-template-row-"]', { hasText: "Morgenroutine" }).count()).toBe(2);
  });

  it.each(["FREQ=WEEKLY;BYDAY=", "FREQ=MONTHLY;BYMONTHDAY=1"])("saves a routine stored as %s as the Mo-Fr it shows", async (rule) => {
    const { page, core } = browser;
    const api = await signedInApi(browser.coreOrigin);
    const stored = await api<{ id: string }>("POST", "/routine-templates", {
      title: "Fremde Regel",
      description: null,
      assigneeIds: ["user-ben"],
      recurrenceRule: rule,
      verificationRequired: false,
      visibleFromTime: null,
      visibleUntilTime: null,
      active: true,
      steps: [{ title: "Zähne putzen", required: true }],
    });
    await openAsAnna(browser, `/parents/routines/${stored.id}/edit`);
    await expect.poll(() => page.getByTestId("routine-title-input").inputValue()).toBe("Fremde Regel");
    expect(await page.getByTestId("routine-recurrence-custom").getAttribute("aria-pressed")).toBe("true");
    for (const day of ["MO", "TU", "WE", "TH", "FR"]) expect(await page.getByTestId(`routine-day-${day}`).getAttribute("aria-pressed")).toBe("true");

    await page.getByTestId("routine-save-button").click();
    await page.waitForURL(/\/parents\/routines$/);
    expect(writes(await core.requests(), "PATCH", `/routine-templates/${stored.id}`).map((entry) => (entry.body as { recurrenceRule: string }).recurrenceRule)).toEqual([
      "FREQ=WEEKLY;BYDAY=MO,TU,WE,TH,FR",
    ]);
    await expect.poll(() => page.getByTestId(`routine-template-row-${stored.id}`).textContent()).toContain("Mo-Fr");
  });
});
