import { afterEach, describe, expect, it, vi } from "vitest";
import type { PermissionKey } from "../contract";
import { KIOSK_SESSION_ID_KEY, LEGACY_KIOSK_SESSION_ID_KEY, readKioskSessionId } from "./kioskSessionId";
import { listHasAllPermissions, listHasAnyPermission, listHasPermission } from "./permissionStore";
import { useSessionStore } from "./sessionStore";

function memoryStorage(entries: Record<string, string> = {}) {
  const items = new Map(Object.entries(entries));
  return {
    items,
    getItem: (key: string) => items.get(key) ?? null,
    setItem: (key: string, value: string) => void items.set(key, value),
  };
}

const UUID = /^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$/;

afterEach(() => {
  vi.unstubAllGlobals();
  vi.restoreAllMocks();
});

describe("kiosk session id", () => {
  it("keeps the id the window's session storage holds", () => {
    const storage = memoryStorage({ [KIOSK_SESSION_ID_KEY]: "kiosk-a", [LEGACY_KIOSK_SESSION_ID_KEY]: "old" });
    expect(readKioskSessionId(storage)).toBe("kiosk-a");
  });

  it("takes the legacy key's id and writes it under the new key, leaving the legacy entry", () => {
    const storage = memoryStorage({ [LEGACY_KIOSK_SESSION_ID_KEY]: "kiosk-old", [KIOSK_SESSION_ID_KEY]: "" });
    expect(readKioskSessionId(storage)).toBe("kiosk-old");
    expect(storage.items.get(KIOSK_SESSION_ID_KEY)).toBe("kiosk-old");
    expect(storage.items.get(LEGACY_KIOSK_SESSION_ID_KEY)).toBe("kiosk-old");
  });

  it("makes a random UUID and stores it", () => {
    const storage = memoryStorage();
    const id = readKioskSessionId(storage);
    expect(id).toMatch(UUID);
    expect(storage.items.get(KIOSK_SESSION_ID_KEY)).toBe(id);
  });

  it("falls back to the clock where the page has no random UUIDs, and works without storage", () => {
    vi.stubGlobal("crypto", {});
    vi.spyOn(Date, "now").mockReturnValue(1_700_000_000_000);
    expect(readKioskSessionId(null)).toBe("kiosk-session-1700000000000");
  });
});

describe("session store", () => {
  afterEach(() => useSessionStore.getState().setParentSession(null, null));

  it.each([
    ["token-1", "PARENT"],
    ["", null],
    [null, null],
  ])("setParentSession with token %j gives scope %j", (token, scope) => {
    useSessionStore.getState().setParentSession(token, "user-anna");
    expect(useSessionStore.getState()).toMatchObject({ sessionToken: token, sessionUserId: "user-anna", sessionScope: scope });
  });

  it("starts empty and closed", () => {
    expect(useSessionStore.getState()).toMatchObject({
      sessionToken: null,
      sessionUserId: null,
      sessionScope: null,
      eventSocketStatus: "closed",
      recognizedProfileId: null,
      lastUiGestureSummary: null,
    });
  });
});

describe("permission checks", () => {
  const cases: Array<[string, PermissionKey[], "has" | "any" | "all", PermissionKey[], boolean]> = [
    ["admin", ["admin"], "has", ["nfc.manage"], true],
    ["admin", ["admin"], "any", [], true],
    ["admin", ["admin"], "all", ["task.verify", "admin.sync"], true],
    ["one key", ["task.verify"], "has", ["task.verify"], true],
    ["one key", ["task.verify"], "has", ["task.create"], false],
    ["one key", ["task.verify"], "any", [], false],
    ["one key", ["task.verify"], "all", [], true],
    ["one key", ["task.verify"], "any", ["task.create", "task.verify"], true],
    ["one key", ["task.verify"], "all", ["task.create", "task.verify"], false],
    ["a prefix key", ["admin.sync"], "has", ["admin.backup"], false],
    ["no entry", [], "any", ["task.verify"], false],
  ];
  it.each(cases)("%s %j: %s %j is %s", (_name, list, test, keys, expected) => {
    const result =
      test === "has"
        ? listHasPermission(list, keys[0])
        : test === "any"
          ? listHasAnyPermission(list, keys)
          : listHasAllPermissions(list, keys);
    expect(result).toBe(expected);
  });
});
