// @vitest-environment jsdom
import { fireEvent, screen, waitFor } from "@testing-library/react";
import { afterEach, describe, expect, it } from "vitest";
import { sampleIntegration } from "../../contract/testing/samples";
import { renderAdminPage } from "../../testing/adminPage";
import { installFakeCore, resetShell } from "../../testing/shell";
import { IntegrationFormRoute } from "./IntegrationFormRoute";

afterEach(resetShell);

const ROUTES = [
  { path: "/parents/integrations/:type/new", element: <IntegrationFormRoute key="new" /> },
  { path: "/parents/integrations/:type/:integrationId/edit", element: <IntegrationFormRoute key="edit" /> },
];

const type = (testId: string, value: string) => fireEvent.change(screen.getByTestId(testId), { target: { value } });
const pathOf = (url: string) => new URL(url).pathname.replace("/api/v1", "");

describe("a new library connection", () => {
  it("whose test request failed is changed, not created again, on the next save", async () => {
    let tests = 0;
    const stored: unknown[] = [];
    const core = installFakeCore((request) => {
      const path = `${request.method} ${pathOf(request.url)}`;
      if (path === "GET /integrations") return { body: { data: stored, meta: { count: stored.length } } };
      if (path === "POST /integrations" || path === "PATCH /integrations/int-new") {
        stored.splice(0, stored.length, { ...sampleIntegration(), id: "int-new" });
        return { body: { data: stored[0] } };
      }
      if (path === "POST /integrations/int-new/test") {
        tests += 1;
        return tests === 1
          ? { status: 502, body: { error: { code: "UPSTREAM", message: "Dienst nicht erreichbar", details: null } } }
          : { body: { data: { ok: true, loanCount: 1, error: null } } };
      }
      return undefined;
    });
    renderAdminPage(ROUTES, "/parents/integrations/lmscloud/new");
    await screen.findByText("Neue LMSCloud-Verbindung");
    type("integration-name-input", "Bücherei");
    type("integration-portal-url-input", "https://b.example");
    type("integration-login-input", "123");
    type("integration-password-input", "geheim");
    fireEvent.click(screen.getByTestId("integration-save-test-button"));
    await waitFor(() => expect(screen.getByTestId("integration-form-error").textContent).toBe("Der Core konnte die Anfrage nicht bearbeiten. Bitte später erneut versuchen."));
    expect(screen.getByTestId("where").textContent).toBe("/parents/integrations/lmscloud/new");
    expect(screen.getByTestId("integration-password-input")).toHaveProperty("value", "geheim");

    fireEvent.click(screen.getByTestId("integration-save-test-button"));
    await waitFor(() => expect(screen.getByTestId("where").textContent).toBe("/parents/integrations/lmscloud/int-new/edit"));
    const writes = core.requests.filter((request) => request.method !== "GET").map((request) => `${request.method} ${pathOf(request.url)}`);
    expect(writes).toEqual(["POST /integrations", "POST /integrations/int-new/test", "PATCH /integrations/int-new", "POST /integrations/int-new/test"]);
    expect((await screen.findByTestId("integration-test-result")).textContent).toBe("Verbindung passt, 1 Ausleihe(n) gefunden.");
    expect(screen.getByTestId("integration-password-input")).toHaveProperty("value", "");
  });
});

describe("WebUntis input check", () => {
  it("names a mobile key that is too short in German, sends nothing, and drops the message once the key changes", async () => {
    const core = installFakeCore((request) =>
      pathOf(request.url) === "/integrations" ? { body: { data: [], meta: { count: 0 } } } : undefined,
    );
    renderAdminPage(ROUTES, "/parents/integrations/webuntis/new");
    await screen.findByText("Neue WebUntis-Verbindung");
    type("integration-name-input", "Schule");
    type("integration-school-url-input", "https://w.example");
    type("integration-school-input", "gs");
    type("integration-username-input", "ben");
    type("integration-mobile-key-input", "12345");
    fireEvent.click(screen.getByTestId("integration-save-test-button"));
    const error = await screen.findByTestId("integration-form-error");
    expect(error.textContent).toBe("„Mobile-Schlüssel“ muss mindestens 8 Zeichen lang sein.");
    expect(core.requests.filter((request) => request.method !== "GET")).toEqual([]);
    type("integration-mobile-key-input", "123456");
    expect(screen.queryByTestId("integration-form-error")).toBeNull();
  });
});

it("an unknown connection type has no form", async () => {
  installFakeCore();
  renderAdminPage(ROUTES, "/parents/integrations/foo/new");
  expect((await screen.findByTestId("integration-unknown-type")).textContent).toBe("Unbekannter Verbindungstyp.");
});
