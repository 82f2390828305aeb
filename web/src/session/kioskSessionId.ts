// The identity of this kiosk screen in passkey ceremonies. It lives in the
// window's session storage, so it survives reloads but not a new window.
import { randomId } from "./randomId";

export const KIOSK_SESSION_ID_KEY = "tovena.kioskSessionId";
export const LEGACY_KIOSK_SESSION_ID_KEY = "pendrel.kioskSessionId";

type Storage = Pick<globalThis.Storage, "getItem" | "setItem">;

function pageSessionStorage(): Storage | null {
  try {
    return globalThis.sessionStorage ?? null;
  } catch {
    // A page whose storage is blocked throws on access.
    return null;
  }
}

export function readKioskSessionId(storage: Storage | null = pageSessionStorage()): string {
  const current = storage?.getItem(KIOSK_SESSION_ID_KEY);
  if (current) return current;
  const legacy = storage?.getItem(LEGACY_KIOSK_SESSION_ID_KEY);
  if (legacy) {
    storage?.setItem(KIOSK_SESSION_ID_KEY, legacy);
    return legacy;
  }
  const created = randomId("kiosk-session-");
  storage?.setItem(KIOSK_SESSION_ID_KEY, created);
  return created;
}
