// Rules on people's records, each row a request with a member's session, the
// answer, and what is stored afterwards: a parent keeps a PIN, one's own
// looks take "profile.manage" on both routes, and names carry no character
// nobody sees.
import { describe, expect, it } from "vitest";

import { call } from "./support/inProcess.ts";
import { outcome, useFamilyCore, type Member } from "./support/family.ts";

const family = useFamilyCore();

interface StoredPerson {
  id: string;
  displayName: string;
  color: string | null;
  pinConfigured: boolean;
}
const person = async (id: string) => (await family.read<StoredPerson[]>("/users")).find((user) => user.id === id);
const signsIn = async (userId: string, pin: string) =>
  ((await call(family.core.base, "POST", "/api/v1/auth/session/pin", { body: { userId, pin } })).body as { data: { authenticated: boolean } }).data
    .authenticated;

describe("a parent keeps a PIN", () => {
  it.each<[string, Member, Member, string, string]>([
    ["Anna removing Jonas's PIN", "anna", "jonas", "/pin", "5678"],
    ["Anna removing it through his record", "anna", "jonas", "", "5678"],
    ["Anna, the only admin, removing her own", "anna", "anna", "/pin", "1234"],
    ["Anna removing her own through her record", "anna", "anna", "", "1234"],
    ["a parent with the PIN-change right removing their own", "pinChanger", "pinChanger", "/pin", "1357"],
  ])("refuses %s, and the PIN still opens the account", async (_case, member, owner, route, pin) => {
    const userId = await family.id(owner);
    expect(outcome(await family.as(member, "PATCH", `/users/${userId}${route}`, { pin: null }))).toBe("409 PARENT_PIN_REQUIRED");
    expect(await person(userId)).toMatchObject({ pinConfigured: true });
    expect(await signsIn(userId, pin)).toBe(true);
  });

  it("makes no parent without a PIN", async () => {
    const reply = await family.as("anna", "POST", "/users", { displayName: "Opa", role: "PARENT", permissions: [] });
    expect(outcome(reply)).toBe("409 PARENT_PIN_REQUIRED");
    expect((await family.read<StoredPerson[]>("/users")).map((user) => user.displayName)).not.toContain("Opa");
  });

  it("still removes a child's PIN", async () => {
    expect(outcome(await family.as("anna", "PATCH", "/users/user-ben/pin", { pin: "4321" }))).toBe(200);
    expect(outcome(await family.as("anna", "PATCH", "/users/user-ben/pin", { pin: null }))).toBe(200);
    expect(await person("user-ben")).toMatchObject({ pinConfigured: false });
  });
});

describe("one's own looks", () => {
  it.each<[string, Member, string, string | number, string | null]>([
    ["Ben, without profile.manage, through the presentation", "ben", "/users/user-ben/presentation", "403 FORBIDDEN", null],
    ["Ben, without profile.manage, through his record", "ben", "/users/user-ben", "403 FORBIDDEN", null],
    ["Jonas, with profile.manage, through the presentation", "jonas", "/users/user-jonas/presentation", 200, "#dc2626"],
    ["Jonas, for Ben, through the presentation", "jonas", "/users/user-ben/presentation", "403 FORBIDDEN", null],
    ["the people manager, for Ben, through the presentation", "manager", "/users/user-ben/presentation", 200, "#dc2626"],
  ])("%s", async (_case, member, path, expected, stored) => {
    const userId = path.split("/")[2];
    const before = (await person(userId))!.color;
    expect(outcome(await family.as(member, "PATCH", path, { color: "#dc2626" }))).toBe(expected);
    expect((await person(userId))!.color).toBe(stored ?? before);
  });
});

describe("names nobody can tell apart", () => {
  it.each<[string, string, string, string | number, string | null]>([
    ["a zero-width space beside Anna", "POST", "Anna\u200b", "409 USER_NAME_TAKEN", null],
    ["a zero-width joiner inside Anna", "POST", "An\u200dna", "409 USER_NAME_TAKEN", null],
    ["a soft hyphen and a byte-order mark", "POST", "\ufeffJo\u00adnas", "409 USER_NAME_TAKEN", null],
    ["a tab and a line break", "POST", "\tTab\nName", 200, "Tab Name"],
    ["a right-to-left mark around a new name", "POST", "\u200fOma\u200e", 200, "Oma"],
    ["invisible characters only", "POST", "\u200b\u2060\u0007", "400 VALIDATION_ERROR", null],
    ["Ben renamed to Lena with a zero-width space", "PATCH", "Lena\u200b", "409 USER_NAME_TAKEN", null],
    ["Ben renamed with a line break", "PATCH", "Ben\nBerger", 200, "Ben Berger"],
    ["an emoji sequence kept whole", "POST", "Mia 👩\u200d🦰", 200, "Mia 👩\u200d🦰"],
  ])("%s", async (_case, method, name, expected, stored) => {
    const before = (await family.read<StoredPerson[]>("/users")).map((user) => user.displayName);
    const reply =
      method === "POST"
        ? await family.as("anna", "POST", "/users", { displayName: name, role: "CHILD", permissions: [] })
        : await family.as("anna", "PATCH", "/users/user-ben", { displayName: name });
    expect(outcome(reply)).toBe(expected);
    const after = (await family.read<StoredPerson[]>("/users")).map((user) => user.displayName);
    if (stored === null) expect(after).toEqual(before);
    else expect(after).toContain(stored);
  });
});
