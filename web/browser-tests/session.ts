// Signing in and moving around inside the application in a browser test.
// The session lives in the page's memory only, so a test signs in on an open
// page and then navigates without a reload.
import type { Page } from "playwright-core";
import { expect } from "vitest";

/** Chooses a person on the open sign-in card or dialog and unlocks with the PIN. */
export async function enterPin(page: Page, userId: string, pin: string): Promise<void> {
  await page.getByTestId(`auth-account-tile-${userId}`).click();
  for (const digit of pin) await page.getByTestId(`parent-pin-key-${digit}`).click();
  await page.getByTestId("parent-unlock-button").click();
}

/** Signs a person in through the login button of the page that is open; resolves once the account badge shows. */
export async function signInWithPin(page: Page, userId: string, pin: string): Promise<void> {
  await page.getByTestId("login-button").click();
  await enterPin(page, userId, pin);
  await expect.poll(() => page.getByTestId("account-login-badge").isVisible()).toBe(true);
}

/** Navigates inside the single-page application, keeping the in-memory session. */
export async function goInside(page: Page, path: string): Promise<void> {
  await page.evaluate((target) => {
    history.pushState({}, "", `${document.baseURI.replace(/\/$/, "")}${target}`);
    dispatchEvent(new PopStateEvent("popstate"));
  }, path);
}

/** A platform authenticator in the page's browser that answers passkey ceremonies by itself. */
export async function addVirtualAuthenticator(page: Page): Promise<void> {
  const cdp = await page.context().newCDPSession(page);
  await cdp.send("WebAuthn.enable");
  await cdp.send("WebAuthn.addVirtualAuthenticator", {
    options: {
      protocol: "ctap2",
      transport: "internal",
      hasResidentKey: true,
      hasUserVerification: true,
      isUserVerified: true,
      automaticPresenceSimulation: true,
    },
  });
}
