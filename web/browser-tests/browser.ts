// Debian's Chromium through playwright-core: no browser is downloaded.
import { chromium, type Browser } from "playwright-core";

export const CHROMIUM = process.env.TOVENA_CHROMIUM ?? "/usr/bin/chromium";

export function launchChromium(): Promise<Browser> {
  // Each launch gets a fresh, temporary user-data directory.
  return chromium.launch({
    executablePath: CHROMIUM,
    headless: true,
    args: [
      "--headless",
      "--no-sandbox",
      "--disable-gpu",
      "--disable-background-networking",
      "--disable-component-update",
      "--disable-sync",
      "--no-first-run",
    ],
  });
}
