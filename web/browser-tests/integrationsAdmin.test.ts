import { describe, expect, it } from "vitest";
import { useBrowserPage } from "./fixtures";
import { goWithin, openAsAnna, writes } from "./parentArea";

describe("external connections", () => {
  const browser = useBrowserPage();

  it("lists the school service with its detail and widgets, and warns about the widgets before deleting", async () => {
    const { page, core } = browser;
    await openAsAnna(browser, "/parents/integrations");

    const row = page.getByTestId("integration-row-int-webuntis");
    await expect
      .poll(() => page.getByTestId("integration-detail-int-webuntis").textContent())
      .toBe("https://webuntis.example · Kürzel gs-am-park · Benutzer ben.berger · Klasse 3b");
    // The demo shows this timetable on the family's and on Ben's dashboard.
    expect(await row.getByText("2 Widget(s) nutzen diese Verbindung", { exact: false }).count()).toBe(1);
    expect(await page.getByTestId("integration-status-int-webuntis-lena").textContent()).toBe("Fehler");
    expect(await page.getByTestId("integration-error-int-webuntis-lena").textContent()).toBe("Connection refused");
    expect(await page.getByTestId("integration-status-int-webuntis-neu").textContent()).toBe("Ungeprüft");

    await page.getByTestId("integration-delete-int-webuntis").click();
    const question = page.getByRole("dialog");
    await expect.poll(() => question.textContent()).toContain("Grundschule am Park wird von 2 Widget(s) genutzt.");
    expect(await question.textContent()).toContain('"Konfiguration erforderlich"');
    await page.getByTestId("confirmdialog-confirm-button").click();
    await expect.poll(() => row.count()).toBe(0);
    expect(writes(await core.requests(), "DELETE", "/integrations/int-webuntis")).toHaveLength(1);
  });

  it("goes from one connection's form to another's with the other's name, address and user, and saves nothing typed for the first onto it", async () => {
    const { page, core } = browser;
    await openAsAnna(browser, "/parents/integrations/webuntis/int-webuntis/edit");
    const name = page.getByTestId("integration-name-input");
    await expect.poll(() => name.inputValue()).toBe("Grundschule am Park");
    await name.fill("Grundschule am Park (geändert)");
    await page.getByTestId("integration-username-input").fill("anna.berger");

    await goWithin(page, "/parents/integrations/webuntis/int-webuntis-neu/edit");
    await expect.poll(() => name.inputValue()).toBe("Musikschule");
    expect(await page.getByTestId("integration-school-url-input").inputValue()).toBe("https://musikschule.webuntis.example");
    expect(await page.getByTestId("integration-username-input").inputValue()).toBe("lena.berger");
    expect((await core.requests()).filter((entry) => entry.method !== "GET" && entry.path.includes("/integrations"))).toEqual([]);
  });

  it("creates a library connection with one POST for a double tap and lands on its edit page with the result", async () => {
    const { page, core } = browser;
    await openAsAnna(browser, "/parents/integrations");
    await page.getByTestId("integrations-new-button").click();
    await page.getByTestId("integration-type-lmscloud").click();
    await page.getByTestId("integration-name-input").fill("Bücherei Nippes");
    await page.getByTestId("integration-portal-url-input").fill("https://nippes.example");
    await page.getByTestId("integration-login-input").fill("87654321");
    await page.getByTestId("integration-password-input").fill("geheim");
    await page.getByTestId("integration-save-test-button").dblclick();

    await page.waitForURL(/\/parents\/integrations\/lmscloud\/[^/]+\/edit$/);
    const result = page.getByTestId("integration-test-result");
    await expect.poll(() => result.getAttribute("data-ok")).toBe("true");
    expect(await result.textContent()).toBe("Verbindung passt, 0 Ausleihe(n) gefunden.");
    await expect.poll(() => page.getByTestId("integration-password-stored").count()).toBe(1);
    expect(await page.getByTestId("integration-password-input").inputValue()).toBe("");
    expect(await page.getByTestId("integration-name-input").inputValue()).toBe("Bücherei Nippes");
    const posts = writes(await core.requests(), "POST", "/integrations");
    expect(posts).toHaveLength(1);
    expect(posts[0].body).toEqual({
      type: "lmscloud",
      config: { name: "Bücherei Nippes", portalUrl: "https://nippes.example", login: "87654321", password: "[redacted]" },
    });
  });

  it("a failing test and a second save change the connection instead of creating another", async () => {
    const { page, core } = browser;
    await openAsAnna(browser, "/parents/integrations/lmscloud/new");
    await page.getByTestId("integration-name-input").fill("Kaputte Bücherei");
    await page.getByTestId("integration-portal-url-input").fill("https://kaputt.example");
    await page.getByTestId("integration-login-input").fill("fail");
    await page.getByTestId("integration-password-input").fill("geheim");
    await page.getByTestId("integration-save-test-button").click();

    const result = page.getByTestId("integration-test-result");
    await expect.poll(() => result.getAttribute("data-ok")).toBe("false");
    expect(await result.textContent()).toBe("Verbindung fehlgeschlagen (LMSCLOUD_LOGIN_FAILED).");
    expect(await page.getByTestId("integration-back-to-list-button").count()).toBe(0);
    await page.getByTestId("integration-login-input").fill("12345");
    await page.getByTestId("integration-save-test-button").click();
    await expect.poll(() => result.getAttribute("data-ok")).toBe("true");

    const requests = await core.requests();
    expect(writes(requests, "POST", "/integrations")).toHaveLength(1);
    expect(requests.filter((entry) => entry.method === "PATCH" && entry.path.startsWith("/api/v1/integrations/"))).toHaveLength(1);
    await page.getByTestId("integration-back-to-list-button").click();
    await expect.poll(() => page.locator('[data-testid^="integration-row-"]', { hasText: "Kaputte Bücherei" }).count()).toBe(1);
  });

  it.each([
    { typed: "a portal address", field: "integration-portal-url-input", value: "https://mensa.example", clientId: /^\d+$/ },
    { typed: "another school number", field: "integration-school-number-input", value: "4712", clientId: /^$/ },
  ])("keeps $typed typed while the canteen's client id is looked up", async ({ field, value, clientId }) => {
    const { page } = browser;
    await openAsAnna(browser, "/parents/integrations/pca-kantine/new");
    let release!: () => void;
    const answered = new Promise<void>((open) => (release = open));
    await page.route("**/api/v1/integrations/pca-kantine/client-id", async (route) => {
      await answered;
      await route.continue();
    });
    const lookUp = page.getByTestId("integration-resolve-client-id-button");
    await page.getByTestId("integration-school-number-input").fill("4711");
    await lookUp.click();
    await expect.poll(() => lookUp.textContent()).toBe("Frage ab...");
    await page.getByTestId(field).fill(value);
    release();

    await expect.poll(() => lookUp.textContent()).toBe("Client-ID abfragen");
    // The answer fills only what was left as it was; an answer for a school number no longer typed fills nothing.
    await expect.poll(() => page.getByTestId("integration-client-id-input").inputValue()).toMatch(clientId);
    expect(await page.getByTestId(field).inputValue()).toBe(value);
  });

  it("a path with an unknown connection type has no form", async () => {
    const { page } = browser;
    await openAsAnna(browser, "/parents/integrations/foo/new");
    await expect.poll(() => page.getByTestId("integration-unknown-type").textContent()).toBe("Unbekannter Verbindungstyp.");
  });
});
