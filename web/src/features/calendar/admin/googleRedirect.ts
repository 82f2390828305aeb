// The address Google sends the person back to, and how the sign-in page is opened.
import { shellBridge, type ShellBridge } from "../../../runtime/bridge";
import { openUrl } from "../../../runtime/open-url";

const LOOPBACK_ORIGIN = "http://127.0.0.1";

/** The core's callback: its HTTP base made absolute, then "calendar/google/callback". */
export function googleRedirectUri(coreHttpUrl: string, pageOrigin: string | null): string {
  let base: URL;
  if (/^https?:\/\//i.test(coreHttpUrl)) {
    base = new URL(coreHttpUrl);
  } else {
    const rooted = coreHttpUrl.startsWith("/") ? coreHttpUrl : `/${coreHttpUrl}`;
    base = new URL(rooted, pageOrigin ?? LOOPBACK_ORIGIN);
  }
  if (!base.pathname.endsWith("/")) base.pathname = `${base.pathname}/`;
  return new URL("calendar/google/callback", base).toString();
}

/** Only web addresses leave the kiosk; anything else is refused. */
export function isWebAddress(url: string): boolean {
  try {
    const { protocol } = new URL(url);
    return protocol === "http:" || protocol === "https:";
  } catch {
    return false;
  }
}

/**
 * Opens a sign-in address with the desktop's browser (inside the shell) or a
 * new window without opener or referrer; false when the address is not a web address.
 */
export function openExternalUrl(url: string, bridge: ShellBridge | null = shellBridge()): boolean {
  if (!isWebAddress(url)) return false;
  if (bridge) {
    void openUrl(url, bridge).catch((error: unknown) => console.error("Opening the address failed:", error));
  } else {
    window.open(url, "_blank", "noopener,noreferrer");
  }
  return true;
}
