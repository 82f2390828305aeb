import { describe, expect, it } from "vitest";
import { ALL_PERMISSION_KEYS, User, type PermissionKey } from "../../contract";
import { sampleUser } from "../../contract/testing/samples";
import {
  createInput,
  draftFromUser,
  grantableKeys,
  isPinText,
  newPersonDraft,
  updateInput,
  validatePerson,
  withPermission,
  withRole,
  type PersonDraft,
} from "./personForm";

const ALL = ALL_PERMISSION_KEYS;
const PEOPLE = [
  { id: "user-anna", displayName: "Anna" },
  { id: "user-ben", displayName: "Ben" },
];

const draft = (overrides: Partial<PersonDraft>): PersonDraft => ({ ...newPersonDraft(ALL), ...overrides });

describe("person validation", () => {
  it.each<[string, Partial<PersonDraft>, string | null, string | null]>([
    ["an empty name", { displayName: "  " }, null, "Name fehlt"],
    ["a name taken in other case and blanks", { displayName: " anna " }, null, "Name muss eindeutig sein"],
    ["one's own name in other case", { displayName: "ANNA", role: "PARENT" }, "user-anna", null],
    ["a new parent without PIN", { displayName: "Oma", role: "PARENT" }, null, "Eltern-PIN fehlt"],
    ["a name of 81 characters", { displayName: "n".repeat(81) }, null, "„Name“ darf höchstens 80 Zeichen lang sein."],
    ["a name of 81 characters when editing", { displayName: "n".repeat(81) }, "user-ben", "„Name“ darf höchstens 80 Zeichen lang sein."],
    ["a taken name before a missing PIN", { displayName: "Ben", role: "PARENT" }, null, "Name muss eindeutig sein"],
    ["a PIN with a letter", { displayName: "Oma", role: "PARENT", pin: "12a4" }, null, "PIN muss 4 bis 8 Ziffern haben"],
    ["a child without PIN", { displayName: "Mia" }, null, null],
    ["a parent being edited, no PIN", { displayName: "Anna", role: "PARENT" }, "user-anna", null],
  ])("%s", (_name, overrides, editingId, expected) => {
    expect(validatePerson(draft(overrides), PEOPLE, editingId)).toBe(expected);
  });

  it("checks a new person against nobody when the list could not be read", () => {
    expect(validatePerson(draft({ displayName: "Anna" }), [], null)).toBeNull();
  });

  it.each([
    ["123", false],
    ["1234", true],
    ["12345678", true],
    ["123456789", false],
    ["１２３４", false],
    ["", false],
  ])("PIN text %j is valid: %s", (text, valid) => {
    expect(isPinText(text)).toBe(valid);
  });
});

describe("rights the session may hand out", () => {
  it.each<[string, PermissionKey[], PermissionKey[]]>([
    ["an admin", ["admin"], [...ALL]],
    ["a manager alone", ["admin.users.manage"], ["admin.users.manage"]],
    ["a parent with some keys", ["task.verify", "admin.users.manage", "admin.task"], ["admin.users.manage", "admin.task", "task.verify"]],
  ])("%s may grant their own keys in the checklist's order", (_name, own, expected) => {
    expect(grantableKeys(own)).toEqual(expected);
  });

  it("starts a new person with the defaults the session may grant", () => {
    expect(newPersonDraft(ALL).permissions).toEqual(["task.complete", "timetable.edit"]);
    expect(newPersonDraft(["task.complete"]).permissions).toEqual(["task.complete"]);
    expect(newPersonDraft(grantableKeys(["admin.users.manage"])).permissions).toEqual([]);
  });

  it("replaces the rights by the role's defaults, cut to what the session may grant", () => {
    const parent = withRole(draft({}), "PARENT", ALL);
    expect(parent.permissions).toContain("admin");
    expect(withRole(parent, "CHILD", ALL).permissions).toEqual(["task.complete", "task.createSelf", "timetable.edit"]);
    expect(withRole(draft({}), "PARENT", grantableKeys(["admin.users.manage", "task.verify"])).permissions).toEqual(["task.verify"]);
  });

  it("adds a key once and removes it", () => {
    const twice = withPermission(withPermission(draft({ permissions: [] }), "nfc.manage", true), "nfc.manage", true);
    expect(twice.permissions).toEqual(["nfc.manage"]);
    expect(withPermission(twice, "nfc.manage", false).permissions).toEqual([]);
  });
});

describe("requests", () => {
  it("sends a PIN on create only when one was typed, and never on update", () => {
    expect(createInput(draft({ displayName: " Mia " }))).toEqual({
      displayName: "Mia",
      role: "CHILD",
      avatar: null,
      color: "#16a34a",
      theme: "SYSTEM",
      backgroundColor: null,
      permissions: ["task.complete", "timetable.edit"],
    });
    expect(createInput(draft({ displayName: "Oma", role: "PARENT", pin: "4321" })).pin).toBe("4321");
    expect(updateInput(draft({ displayName: "Oma", pin: "4321" }))).not.toHaveProperty("pin");
  });

  it("keeps a null colour as null until one is chosen", () => {
    const user = User.parse({ ...sampleUser(), color: null });
    expect(updateInput(draftFromUser(user)).color).toBeNull();
  });
});
