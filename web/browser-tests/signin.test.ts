import type { Locator, Page } from "playwright-core";
import { describe, expect, it } from "vitest";
import { KIOSK_WINDOW_SIZES, useBrowserPage } from "./fixtures";
import { addVirtualAuthenticator, enterPin, goInside } from "./session";

/**
 * Gives Anna a passkey on the page's virtual authenticator, through the
 * core's registration ceremony as the profile-access page will run it.
 */
async function registerPasskeyForAnna(page: Page): Promise<void> {
  await addVirtualAuthenticator(page);
  await page.evaluate(async () => {
    const fromBase64Url = (text: string) =>
      Uint8Array.from(atob(text.replace(/-/g, "+").replace(/_/g, "/")), (c) => c.charCodeAt(0));
    const toBase64Url = (buffer: ArrayBuffer) =>
      btoa(String.fromCharCode(...new Uint8Array(buffer))).replace(/\+/g, "-").replace(/\//g, "_").replace(/=+$/, "");
    const api = async (path: string, body: unknown, token?: string) => {
      const response = await fetch(`/api/v1${path}`, {
        method: "POST",
        headers: { "content-type": "application/json", ...(token ? { "x-session-token": token } : {}) },
        body: JSON.stringify(body),
      });
      if (!response.ok) throw new Error(`${path}: ${response.status} ${await response.text()}`);
      return (await response.json()).data;
    };
    const { sessionToken } = await api("/auth/session/pin", { userId: "user-anna", pin: "1234" });
    const { ceremonyId, options } = await api("/auth/passkeys/registration/options", { userId: "user-anna" }, sessionToken);
    const credential = (await navigator.credentials.create({
      publicKey: {
        ...options,
        challenge: fromBase64Url(options.challenge),
        user: { ...options.user, id: fromBase64Url(options.user.id) },
        excludeCredentials: [],
      },
    })) as PublicKeyCredential;
    const response = credential.response as AuthenticatorAttestationResponse;
    await api(
      "/auth/passkeys/registration/verify",
      {
        ceremonyId,
        response: {
          id: credential.id,
          rawId: toBase64Url(credential.rawId),
          type: credential.type,
          clientExtensionResults: {},
          response: {
            clientDataJSON: toBase64Url(response.clientDataJSON),
            attestationObject: toBase64Url(response.attestationObject),
            transports: response.getTransports(),
          },
        },
      },
      sessionToken,
    );
    // Signed in only to register: the page itself starts signed out.
    await fetch("/api/v1/auth/session", { method: "DELETE", headers: { "x-session-token": sessionToken } });
  });
}

describe("sign-in", () => {
  const browser = useBrowserPage();

  it("signs a parent in with the PIN and out again with the token", async () => {
    const { page, core } = browser;
    await browser.open("/calendar");
    await page.getByTestId("login-button").click();
    await expect.poll(() => page.getByTestId("auth-account-tile-user-anna").getAttribute("data-selected")).toBe("true");
    for (const digit of "1234") await page.getByTestId(`parent-pin-key-${digit}`).click();
    await page.getByTestId("parent-unlock-button").click();

    const badge = page.getByTestId("account-login-badge");
    await expect.poll(() => badge.getAttribute("title")).toBe("Anna angemeldet");
    expect(await page.getByTestId("parent-auth-modal").count()).toBe(0);

    await page.getByTestId("account-logout-button").click();
    await expect.poll(() => page.getByTestId("login-button").isVisible()).toBe(true);
    await expect
      .poll(async () => (await core.requests()).filter((entry) => entry.method === "DELETE"))
      .toEqual([expect.objectContaining({ path: "/api/v1/auth/session", sessionUserId: "user-anna", status: 200 })]);
  });

  it("asks a child for the PIN a parent set, and refuses the child without it", async () => {
    const { page, coreOrigin } = browser;
    await browser.open("/parents");
    await enterPin(page, "user-anna", "1234");
    await expect.poll(() => page.getByTestId("account-login-badge").isVisible()).toBe(true);
    await goInside(page, "/parents/people/user-ben/edit");
    await page.getByRole("button", { name: "Zugangsdaten" }).click();
    await page.getByTestId("profile-pin-input").fill("4321");
    await page.getByTestId("profile-pin-save-button").click();
    await expect.poll(() => page.getByText("PIN wurde geändert.").isVisible()).toBe(true);
    await page.getByTestId("account-logout-button").click();

    await goInside(page, "/calendar");
    await page.getByTestId("login-button").click();
    await page.getByTestId("auth-account-tile-user-ben").click();
    const unlock = page.getByTestId("parent-unlock-button");
    // Ben's tile now asks for his PIN: no unlocking without it, and no hint that none is needed.
    await expect.poll(() => unlock.isDisabled()).toBe(true);
    expect(await page.getByText("Für Ben ist keine PIN nötig – einfach anmelden.").count()).toBe(0);
    const withoutPin = await fetch(`${coreOrigin}/api/v1/auth/session/pin`, {
      method: "POST",
      headers: { "content-type": "application/json" },
      body: JSON.stringify({ userId: "user-ben" }),
    });
    expect(((await withoutPin.json()) as { data: { authenticated: boolean } }).data.authenticated).toBe(false);

    for (const digit of "1111") await page.getByTestId(`parent-pin-key-${digit}`).click();
    await unlock.click();
    await expect.poll(() => page.getByTestId("parent-pin-error").textContent()).toBe("PIN falsch.");
    for (const digit of "4321") await page.getByTestId(`parent-pin-key-${digit}`).click();
    await unlock.click();
    await expect.poll(() => page.getByTestId("account-login-badge").getAttribute("title")).toBe("Ben angemeldet");
  });

  it("signs a parent in with a passkey", async () => {
    const { page } = browser;
    await browser.open("/calendar");
    await registerPasskeyForAnna(page);
    await page.getByTestId("login-button").click();
    await page.getByTestId("parent-passkey-other-button").click();

    await expect.poll(() => page.getByTestId("account-login-badge").getAttribute("title")).toBe("Anna angemeldet");
    expect(await page.getByTestId("account-badge-scope").textContent()).toBe("Elternteil");
  });
});

// On the kiosk's screen and on the smallest it allows, the dialog is taller
// than the window: its head and its button must both be reachable, and the
// dialog must be leavable without signing in.
describe.each(KIOSK_WINDOW_SIZES)("sign-in dialog at $width×$height", (viewport) => {
  const browser = useBrowserPage({ viewport });

  const withinWindow = async (locator: Locator) => {
    const box = await locator.boundingBox();
    return box !== null && box.y >= 0 && box.y + box.height <= viewport.height;
  };

  it("shows its title and close button, scrolls to Entsperren, and closes with the button and with Escape", async () => {
    const { page } = browser;
    await browser.open("/calendar");
    await page.getByTestId("login-button").click();
    const title = page.getByRole("heading", { name: "Anmelden" });
    const close = page.getByTestId("parent-auth-cancel-button");
    const unlock = page.getByTestId("parent-unlock-button");
    await title.waitFor();
    expect(await withinWindow(title)).toBe(true);
    expect(await withinWindow(close)).toBe(true);

    await unlock.scrollIntoViewIfNeeded();
    expect(await withinWindow(unlock)).toBe(true);
    await close.scrollIntoViewIfNeeded();
    expect(await withinWindow(close)).toBe(true);
    await close.click();
    await expect.poll(() => page.getByTestId("parent-auth-modal").count()).toBe(0);

    await page.getByTestId("login-button").click();
    await title.waitFor();
    await page.keyboard.press("Escape");
    await expect.poll(() => page.getByTestId("parent-auth-modal").count()).toBe(0);
    expect(await page.getByTestId("login-button").isVisible()).toBe(true);
  });
});
