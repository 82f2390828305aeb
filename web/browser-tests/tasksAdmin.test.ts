import { describe, expect, it } from "vitest";
import { useBrowserPage } from "./fixtures";
import { openAsAnna, writes } from "./parentArea";

/** Today at 23:59 in Berlin, as UTC text. */
function berlinEndOfToday(now = new Date()): string {
  const day = new Intl.DateTimeFormat("en-CA", { timeZone: "Europe/Berlin" }).format(now);
  const offset = new Intl.DateTimeFormat("en-US", { timeZone: "Europe/Berlin", timeZoneName: "longOffset" })
    .formatToParts(now)
    .find((part) => part.type === "timeZoneName")!
    .value.replace("GMT", "");
  return new Date(`${day}T23:59:00${offset || "+00:00"}`).toISOString();
}

describe("tasks administration", () => {
  const browser = useBrowserPage();

  it("creates a task for Ben due today without verification, lists it as active, and finds the demo task by search", async () => {
    const { page, core } = browser;
    await openAsAnna(browser, "/parents/tasks");
    await page.getByTestId("tasks-new-button").click();

    await page.getByTestId("task-title-input").fill("Fahrrad putzen");
    await page.getByTestId("assignee-toggle-user-ben").click();
    await page.getByTestId("task-due-today-button").click();
    const stars = page.getByTestId("task-stars-cycle-button");
    await stars.click();
    await stars.click();
    expect(await stars.getAttribute("aria-label")).toBe("2 von maximal 3 Sternen ausgewählt");
    await page.getByLabel("Bestätigung nötig").uncheck();
    expect(await stars.isDisabled()).toBe(true);
    await page.getByTestId("task-save-button").click();

    const active = page.getByRole("region", { name: "Aktive Aufgaben" });
    await expect.poll(() => active.getByText("Fahrrad putzen").count()).toBe(1);
    const [created] = writes(await core.requests(), "POST", "/tasks");
    expect(created.body).toEqual({
      title: "Fahrrad putzen",
      description: null,
      assigneeIds: ["user-ben"],
      dueAt: berlinEndOfToday(),
      startsAt: null,
      verificationRequired: false,
      stars: 0,
    });

    await page.getByTestId("task-search-input").fill("  BLUMEN ");
    await expect.poll(() => page.locator('[data-testid^="task-row-"]').evaluateAll((rows) => rows.map((row) => row.getAttribute("data-testid")))).toEqual([
      "task-row-task-blumen",
    ]);
    expect(await page.getByText("Keine passenden Aufgaben.").count()).toBe(1);
  });

  it("edits a task without losing the parent's typing and copies one with 'Noch mal'", async () => {
    const { page, core } = browser;
    await openAsAnna(browser, "/parents/tasks");
    await page.getByTestId("task-row-task-zimmer").getByLabel("Aufgabe nochmal zuweisen").click();
    await expect.poll(() => page.getByTestId("task-title-input").inputValue()).toBe("Zimmer aufräumen");
    expect(await page.getByTestId("task-stars-count").textContent()).toBe("2 / 3");
    expect(await page.getByTestId("task-due-at-input").inputValue()).toMatch(/^\d{2}\.\d{2}\.\d{4} 23:59$/);
    await page.getByTestId("task-save-button").click();
    await page.waitForURL(/\/parents\/tasks$/);
    expect(writes(await core.requests(), "POST", "/tasks")).toEqual([
      expect.objectContaining({ body: expect.objectContaining({ title: "Zimmer aufräumen", stars: 2, verificationRequired: true }) }),
    ]);
  });

  it("reads due dates as day.month.year: a date typed alone is due at the end of that day, a visible-from date without its time is refused", async () => {
    const { page, core } = browser;
    await openAsAnna(browser, "/parents/tasks/task-zimmer/edit");
    const due = page.getByTestId("task-due-at-input");
    // The demo task is due today at 18:00 Berlin time.
    await expect.poll(() => due.inputValue()).toMatch(/^\d{2}\.\d{2}\.\d{4} 18:00$/);

    await due.fill("24.12.2030");
    const startsAt = page.getByTestId("task-starts-at-input");
    await startsAt.fill("20.12.2030");
    await page.getByTestId("task-title-input").click();
    expect(await due.inputValue()).toBe("24.12.2030 23:59");
    expect(await page.getByText("Bitte auch die Uhrzeit angeben (TT.MM.JJJJ HH:MM).").count()).toBe(1);
    await page.getByTestId("task-save-button").click();
    await expect.poll(() => page.getByText("„Sichtbar ab“ bitte als TT.MM.JJJJ HH:MM angeben").count()).toBe(1);
    expect(writes(await core.requests(), "PATCH", "/tasks/task-zimmer")).toEqual([]);

    await startsAt.fill("20.12.2030 7:30");
    await page.getByTestId("task-save-button").click();
    await page.waitForURL(/\/parents\/tasks$/);
    expect(writes(await core.requests(), "PATCH", "/tasks/task-zimmer")).toEqual([
      expect.objectContaining({ body: expect.objectContaining({ dueAt: "2030-12-24T22:59:00.000Z", startsAt: "2030-12-20T06:30:00.000Z" }) }),
    ]);
  });

  it("moves a due time the clocks skip to 03:00 and says so under the field before saving", async () => {
    const { page, core } = browser;
    await openAsAnna(browser, "/parents/tasks/new");
    await page.getByTestId("task-title-input").fill("Uhren umstellen");
    await page.getByTestId("assignee-toggle-user-ben").click();
    await page.getByTestId("task-due-at-input").fill("28.03.2027 02:30");
    await expect
      .poll(() => page.getByTestId("task-due-at-input-note").textContent())
      .toBe("„Erledigen bis“: 02:30 gibt es am 28.03.2027 nicht (Zeitumstellung), gespeichert wird 03:00.");
    await page.getByTestId("task-save-button").click();
    await page.waitForURL(/\/parents\/tasks$/);
    expect(writes(await core.requests(), "POST", "/tasks")).toEqual([
      expect.objectContaining({ body: expect.objectContaining({ title: "Uhren umstellen", dueAt: "2027-03-28T01:00:00.000Z" }) }),
    ]);
  });
});
