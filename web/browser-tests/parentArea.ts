// Shared steps of the parent-area journeys: a parent signed in with the PIN,
// and moves inside the page that keep the session (which a reload would end).
import type { Page } from "playwright-core";
import { expect } from "vitest";
import type { LoggedRequest } from "./core";

export async function signInAsAnna(page: Page): Promise<void> {
  await page.getByTestId("login-button").click();
  await expect.poll(() => page.getByTestId("auth-account-tile-user-anna").getAttribute("data-selected")).toBe("true");
  for (const digit of "1234") await page.getByTestId(`parent-pin-key-${digit}`).click();
  await page.getByTestId("parent-unlock-button").click();
  await expect.poll(() => page.getByTestId("account-login-badge").getAttribute("title")).toBe("Anna angemeldet");
}

/** A move inside the single-page application, as a link makes it. */
export async function goWithin(page: Page, path: string): Promise<void> {
  await page.evaluate((target) => {
    window.history.pushState({}, "", `/f/demo${target}`);
    window.dispatchEvent(new PopStateEvent("popstate"));
  }, path);
}

export function writes(requests: LoggedRequest[], method: string, path: string): LoggedRequest[] {
  return requests.filter((entry) => entry.method === method && entry.path === `/api/v1${path}`);
}
