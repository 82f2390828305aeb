// The family widgets on the kiosk home and a child's page: tasks with their
// confirmation and deletion, the note board, the timetables, library and
// canteen, and a widget whose data the contract refuses.
import { describe, expect, it } from "vitest";
import { KIOSK_CONTEXT, useBrowserPage } from "./fixtures";
import { signedInApi } from "./core";
import { enterPin, signInWithPin } from "./session";


describe("family widgets", () => {
  const browser = useBrowserPage(KIOSK_CONTEXT);

  async function widgetId(path: string, widgetType: string) {
    const reply = await fetch(`${browser.coreOrigin}/api/v1${path}`);
    const { data } = (await reply.json()) as { data: { widgets: Array<{ id: string; widgetType: string }> } };
    return data.widgets.find((widget) => widget.widgetType === widgetType)!.id;
  }

  async function sent(method: string, path: string) {
    return (await browser.core.requests()).filter((entry) => entry.method === method && entry.path === path);
  }

  it("offers a shared task to Ben and Lena, confirms a task with three stars and asks before deleting", async () => {
    const { page } = browser;
    await browser.open("/");
    await expect.poll(() => page.getByTestId("claimable-task-task-blumen").textContent()).toContain("Für Ben, Lena");
    await signInWithPin(page, "user-anna", "1234");

    await page.getByTestId("task-verify-inline-task-tisch").click();
    const cycle = page.getByTestId("task-stars-cycle-button");
    for (let press = 0; press < 3; press++) await cycle.click();
    await page.getByTestId("confirm-task").click();
    await expect.poll(async () => (await sent("POST", "/api/v1/tasks/task-tisch/verify")).map((entry) => entry.body)).toEqual([{ stars: 3 }]);
    await expect.poll(() => page.getByTestId("task-status-task-tisch").getAttribute("data-state")).toBe("verified");

    await page.getByTestId("task-delete-task-zimmer").click();
    const question = page.getByRole("dialog");
    await expect.poll(() => question.textContent()).toContain('Möchtest du die Aufgabe "Zimmer aufräumen" wirklich löschen?');
    expect(await sent("DELETE", "/api/v1/tasks/task-zimmer")).toEqual([]);
    await page.getByTestId("confirmdialog-confirm-button").click();
    await expect.poll(async () => (await sent("DELETE", "/api/v1/tasks/task-zimmer")).length).toBe(1);
    await expect.poll(() => page.getByTestId("task-row-task-zimmer").count()).toBe(0);
  });

  it("tells Lena that Ben was quicker with a shared task, and no longer once she has signed out", async () => {
    const { page, coreOrigin } = browser;
    await browser.open("/");
    await expect.poll(() => page.getByTestId("claimable-task-task-blumen").count()).toBe(1);
    // Ben grabs it on another screen, while the kiosk still offers it.
    const ben = await signedInApi(coreOrigin, "user-ben", "");
    await ben("POST", "/tasks/task-blumen/claim");

    await page.getByTestId("claimable-task-claim-task-blumen").click();
    await enterPin(page, "user-lena", "");
    const refusal = page.getByTestId("task-claim-refusal");
    await expect.poll(() => refusal.textContent()).toBe("Diese Aufgabe hat schon jemand anderes geschnappt.");

    await page.getByTestId("parent-logout-button").click();
    await expect.poll(() => page.getByTestId("login-button").count()).toBe(1);
    expect(await refusal.count()).toBe(0);
  });

  it("pins notes without a session as plain text, and offers no adding once anonymous notes are off", async () => {
    const { page } = browser;
    await browser.open("/");
    const add = page.getByTitle("Notiz hinzufügen");
    for (const text of ["Pizza", "<b>x</b>"]) {
      await add.click();
      await page.getByTestId("note-editor-text").fill(text);
      await page.getByTestId("note-editor-save").click();
      await expect.poll(() => page.getByTestId("note-editor-dialog").count()).toBe(0);
    }
    const posts = await sent("POST", "/api/v1/note-boards/default/items");
    expect(posts.map((entry) => [entry.sessionUserId, (entry.body as { text: string }).text])).toEqual([
      [null, "Pizza"],
      [null, "<b>x</b>"],
    ]);
    const notes = page.locator("[data-testid^='note-text-']");
    await expect.poll(() => notes.allTextContents()).toEqual(expect.arrayContaining(["Pizza", "<b>x</b>"]));
    expect(await page.locator("[data-testid^='note-text-'] b").count()).toBe(0);

    // A parent turns anonymous notes off; the board then offers no adding to someone without a session.
    const board = await widgetId("/dashboard/family", "notes.board");
    const signIn = await fetch(`${browser.coreOrigin}/api/v1/auth/session/pin`, {
      method: "POST",
      headers: { "content-type": "application/json" },
      body: JSON.stringify({ userId: "user-anna", pin: "1234" }),
    });
    const token = ((await signIn.json()) as { data: { sessionToken: string } }).data.sessionToken;
    // Changes go through a draft: the board's widget of the draft is changed and the draft published.
    const layoutCall = (method: string, path: string, body: unknown) =>
      fetch(`${browser.coreOrigin}/api/v1${path}`, {
        method,
        headers: { "content-type": "application/json", "x-session-token": token },
        body: JSON.stringify(body),
      });
    const draft = (await (await layoutCall("POST", "/dashboard-layouts/edit", { type: "FAMILY" })).json()) as {
      data: { widgets: Array<{ id: string; widgetType: string }> };
    };
    expect(draft.data.widgets.some((widget) => widget.id === board)).toBe(false);
    const draftBoard = draft.data.widgets.find((widget) => widget.widgetType === "notes.board")!.id;
    expect((await layoutCall("PATCH", `/widgets/${draftBoard}`, { settings: { allowAnonymous: false } })).status).toBe(200);
    expect((await layoutCall("POST", "/dashboard-layouts/publish", { type: "FAMILY" })).status).toBe(200);
    await page.reload();
    await expect.poll(() => notes.count()).toBeGreaterThan(3);
    expect(await add.count()).toBe(0);
  });

  it("shows Ben's timetable with its first Monday lesson and break, and a cancelled school lesson", async () => {
    const { page } = browser;
    await browser.open("/profile/user-ben");
    await expect.poll(() => page.getByTestId("timetable-cell-label-MONDAY-0").textContent()).toBe("Deutsch");
    expect(await page.getByTestId("timetable-break-2").textContent()).toBe("Pause09:35-09:55");

    const cancelled = page.locator("[data-testid^='webuntis-lesson-'][data-change='CANCELLED']").first();
    const decoration = await cancelled.locator("span.line-through").evaluate((title) => getComputedStyle(title).textDecorationLine);
    expect(decoration).toBe("line-through");
    await cancelled.click();
    const detail = page.getByTestId("webuntis-lesson-detail");
    await expect.poll(() => detail.textContent()).toContain("Entfall");
    await page.getByTestId("webuntis-lesson-detail-backdrop").click({ position: { x: 10, y: 10 } });
    await expect.poll(() => detail.count()).toBe(0);
  });

  it("lists the loans with the next return marked and the canteen's amounts in euros", async () => {
    const { page } = browser;
    await browser.open("/");
    for (const loan of ["loan-hexe", "loan-sams", "loan-tiptoi", "loan-sachbuch"]) {
      await expect.poll(() => page.getByTestId(`library-loan-${loan}`).count()).toBe(1);
    }
    // The next return is the overdue game, two days ago: marked red.
    expect(await page.getByTestId("library-loans-next-due-int-bibliothek").getAttribute("data-tone")).toBe("red");
    expect(await page.getByTestId("library-loan-loan-tiptoi").textContent()).toContain("Nicht verlängerbar");
    const meal = page.getByTestId("pca-canteen-booking-booking-0");
    await expect.poll(async () => (await meal.textContent())?.replace(/\u00a0/g, " ")).toContain("3,50 €");
    expect((await page.getByTestId("pca-canteen-booking-booking-topup").textContent())?.replace(/\u00a0/g, " ")).toContain("20,00 €");
  });

  it("shows an error card for a widget whose data the contract refuses, and the other widgets as they are", async () => {
    const { page, core } = browser;
    const library = await widgetId("/dashboard/family", "library.loans");
    const canteen = await widgetId("/dashboard/family", "canteen.pca");
    const school = await widgetId("/dashboard/family", "timetable.webuntis");
    await core.widgetRenderData(library, false);
    await core.widgetStatus(canteen, "UNAVAILABLE");
    await core.widgetStatus(school, "STALE");
    await browser.open("/");
    const refused = page.getByTestId(`dashboard-widget-${library}`);
    await expect.poll(() => refused.textContent()).toContain("Widget konnte nicht geladen werden.");
    await expect.poll(() => page.locator("[data-testid^='dashboard-widget-'][data-widget-type]").count()).toBe(16);
    await expect.poll(() => page.getByTestId("claimable-task-task-blumen").count()).toBe(1);
    expect(await page.getByTestId(`dashboard-widget-${canteen}`).textContent()).toContain("Daten nicht verfügbar");
    expect(await page.getByTestId("webuntis-timetable-updated").first().textContent()).toContain("Daten veraltet");
  });
});
