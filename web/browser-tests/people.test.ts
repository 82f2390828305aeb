// People administration in the browser: the list, the editor's rules, and a
// manager who cannot hand out rights they do not hold.
import type { Page } from "playwright-core";
import { describe, expect, it } from "vitest";
import { useBrowserPage } from "./fixtures";
import { enterPin } from "./session";


async function api(origin: string, method: string, path: string, body?: unknown, token?: string) {
  const response = await fetch(`${origin}/api/v1${path}`, {
    method,
    headers: { "content-type": "application/json", ...(token ? { "x-session-token": token } : {}) },
    body: body === undefined ? undefined : JSON.stringify(body),
  });
  return { status: response.status, body: (await response.json()) as { data?: Record<string, unknown> } };
}

async function apiSignIn(origin: string, userId: string, pin: string): Promise<string> {
  const reply = await api(origin, "POST", "/auth/session/pin", { userId, pin });
  return reply.body.data!.sessionToken as string;
}

const rowNames = (page: Page) =>
  page.locator('[data-testid^="person-row-"]').evaluateAll((rows) => rows.map((row) => row.getAttribute("data-testid")));

describe("people administration", () => {
  const browser = useBrowserPage();

  it("lists the family, keeps the last admin, checks new people and creates one", async () => {
    const { page, core } = browser;
    await browser.open("/parents");
    await enterPin(page, "user-anna", "1234");
    await page.getByTestId("admin-tile-people").click();
    await expect
      .poll(() => rowNames(page))
      .toEqual(["person-row-user-anna", "person-row-user-jonas", "person-row-user-ben", "person-row-user-lena"]);
    expect(await page.getByTestId("person-delete-user-anna").isDisabled()).toBe(true);
    expect(await page.getByTestId("person-delete-user-jonas").isDisabled()).toBe(false);

    await page.getByTestId("people-new-button").click();
    await page.getByTestId("person-name-input").fill(" anna ");
    await page.getByTestId("person-save-button").click();
    await expect.poll(() => page.getByTestId("person-form-error").textContent()).toBe("Name muss eindeutig sein");

    await page.getByTestId("person-name-input").fill("Oma");
    await page.getByTestId("person-role-select").selectOption("PARENT");
    await page.getByTestId("person-save-button").click();
    await expect.poll(() => page.getByTestId("person-form-error").textContent()).toBe("Eltern-PIN fehlt");

    await page.getByTestId("person-role-select").selectOption("CHILD");
    await page.getByTestId("person-save-button").click();
    await expect.poll(() => rowNames(page).then((rows) => rows.length)).toBe(5);
    const created = (await core.requests()).find((entry) => entry.method === "POST" && entry.path === "/api/v1/users");
    expect(created).toMatchObject({
      status: 200,
      body: { displayName: "Oma", role: "CHILD", permissions: ["task.complete", "task.createSelf", "timetable.edit"] },
    });

    // Deleting takes the person off the list at once.
    const omaRow = page.locator('[data-testid^="person-row-"]').filter({ has: page.getByText("Oma", { exact: true }) });
    const omaId = (await omaRow.getAttribute("data-testid"))!.replace("person-row-", "");
    await page.getByTestId(`person-delete-${omaId}`).click();
    await expect.poll(() => rowNames(page).then((rows) => rows.length)).toBe(4);
  });

  it("does not let a manager grant admin or a key they lack, in the page or by a crafted request", async () => {
    const { page, coreOrigin } = browser;
    const anna = await apiSignIn(coreOrigin, "user-anna", "1234");
    const manager = await api(coreOrigin, "POST", "/users", { displayName: "Vera", role: "PARENT", pin: "2468", permissions: ["admin.users.manage"] }, anna);
    const managerId = manager.body.data!.id as string;

    await browser.open("/parents");
    await enterPin(page, managerId, "2468");
    await page.getByTestId("admin-tile-people").click();
    await page.getByTestId("people-new-button").click();
    await page.getByTestId("person-role-select").selectOption("PARENT");
    expect(await page.getByTestId("person-permission-admin").isDisabled()).toBe(true);
    expect(await page.getByTestId("person-permission-admin").isChecked()).toBe(false);
    expect(await page.getByTestId("person-permission-task.verify").isDisabled()).toBe(true);
    expect(await page.getByTestId("person-permission-admin.users.manage").isDisabled()).toBe(false);

    const token = await apiSignIn(coreOrigin, managerId, "2468");
    const crafted = await api(coreOrigin, "POST", "/users", { displayName: "Max", role: "PARENT", pin: "1111", permissions: ["admin"] }, token);
    expect(crafted.status).toBe(403);
    const raised = await api(coreOrigin, "PATCH", "/users/user-ben", { permissions: ["task.complete", "task.claim", "task.createSelf", "dashboard.editOwn", "task.verify"] }, token);
    expect(raised.status).toBe(403);
    const annasPin = await api(coreOrigin, "PATCH", "/users/user-anna/pin", { pin: "0000" }, token);
    expect(annasPin.status).toBe(403);
  });
});
