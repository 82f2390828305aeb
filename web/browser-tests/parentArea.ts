// Shared steps of the parent-area journeys: Anna signed in with her PIN, and
// the requests of one kind from the stand-in core's log.
import type { Page } from "playwright-core";
import type { LoggedRequest } from "./core";
import { goInside, signInWithPin } from "./session";

export { goInside as goWithin } from "./session";

export function signInAsAnna(page: Page): Promise<void> {
  return signInWithPin(page, "user-anna", "1234");
}

/** Opens the kiosk, signs Anna in and goes to `path` inside the application, keeping her session. */
export async function openAsAnna(browser: { open(path: string): Promise<void>; readonly page: Page }, path: string): Promise<void> {
  await browser.open("/calendar");
  await signInAsAnna(browser.page);
  await goInside(browser.page, path);
}

export function writes(requests: LoggedRequest[], method: string, path: string): LoggedRequest[] {
  return requests.filter((entry) => entry.method === method && entry.path === `/api/v1${path}`);
}
