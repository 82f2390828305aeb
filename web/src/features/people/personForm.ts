// The person editor's draft and its rules: role defaults, the rights a
// session may hand out, and the validation in the order its texts are shown.
import { inputProblem } from "../../api/errorText";
import { ALL_PERMISSION_KEYS, CreateUserInput, type PermissionKey, type Theme, UpdateUserInput, type User, type UserRole } from "../../contract";

export interface PersonDraft {
  displayName: string;
  role: UserRole;
  permissions: PermissionKey[];
  pin: string;
  avatar: User["avatar"];
  color: string | null;
  theme: Theme;
  backgroundColor: string | null;
}

export const ROLE_DEFAULTS: Record<UserRole, readonly PermissionKey[]> = {
  PARENT: ["admin", "task.complete", "task.verify", "task.verifyOwnCreated", "admin.calendar", "admin.timetables", "profile.manage"],
  CHILD: ["task.complete", "task.createSelf", "timetable.edit"],
};

const NEW_PERSON_KEYS: readonly PermissionKey[] = ["task.complete", "timetable.edit"];

/**
 * The keys a session may give or take: an admin every key, anybody else only
 * the keys they hold, and never "admin".
 */
export function grantableKeys(own: readonly PermissionKey[]): readonly PermissionKey[] {
  if (own.includes("admin")) return ALL_PERMISSION_KEYS;
  return ALL_PERMISSION_KEYS.filter((key) => key !== "admin" && own.includes(key));
}

const cut = (keys: readonly PermissionKey[], grantable: readonly PermissionKey[]) => keys.filter((key) => grantable.includes(key));

export function newPersonDraft(grantable: readonly PermissionKey[]): PersonDraft {
  return {
    displayName: "",
    role: "CHILD",
    permissions: cut(NEW_PERSON_KEYS, grantable),
    pin: "",
    avatar: null,
    color: "#16a34a",
    theme: "SYSTEM",
    backgroundColor: null,
  };
}

export function draftFromUser(user: User): PersonDraft {
  return {
    displayName: user.displayName,
    role: user.role,
    permissions: [...user.permissions],
    pin: "",
    avatar: user.avatar,
    color: user.color,
    theme: user.theme,
    backgroundColor: user.backgroundColor,
  };
}

/** Choosing a role replaces the rights by its defaults, as far as the session may grant them. */
export function withRole(draft: PersonDraft, role: UserRole, grantable: readonly PermissionKey[]): PersonDraft {
  return { ...draft, role, permissions: cut(ROLE_DEFAULTS[role], grantable) };
}

export function withPermission(draft: PersonDraft, key: PermissionKey, checked: boolean): PersonDraft {
  const without = draft.permissions.filter((held) => held !== key);
  return { ...draft, permissions: checked ? [...without, key] : without };
}

export function isPinText(text: string): boolean {
  return /^[0-9]{4,8}$/.test(text);
}

const sameName = (a: string, b: string) => a.trim().toLocaleLowerCase("de-DE") === b.trim().toLocaleLowerCase("de-DE");

/** The first rule the draft breaks, as its German text, or null. */
export function validatePerson(
  draft: PersonDraft,
  others: readonly Pick<User, "id" | "displayName">[],
  editingId: string | null,
): string | null {
  if (draft.displayName.trim() === "") return "Name fehlt";
  if (others.some((user) => user.id !== editingId && sameName(user.displayName, draft.displayName))) {
    return "Name muss eindeutig sein";
  }
  if (editingId === null && draft.role === "PARENT" && draft.pin === "") return "Eltern-PIN fehlt";
  if (draft.pin !== "" && !isPinText(draft.pin)) return "PIN muss 4 bis 8 Ziffern haben";
  // Then the contract's own lengths and formats, so the core never refuses what the form let through.
  return editingId === null ? inputProblem(CreateUserInput, createInput(draft)) : inputProblem(UpdateUserInput, updateInput(draft));
}

export function createInput(draft: PersonDraft): CreateUserInput {
  return {
    displayName: draft.displayName.trim(),
    role: draft.role,
    avatar: draft.avatar,
    color: draft.color,
    theme: draft.theme,
    backgroundColor: draft.backgroundColor,
    permissions: draft.permissions,
    ...(draft.pin !== "" ? { pin: draft.pin } : {}),
  };
}

/** The editor never sends a PIN with the person: PINs have their own request. */
export function updateInput(draft: PersonDraft): UpdateUserInput {
  return {
    displayName: draft.displayName.trim(),
    avatar: draft.avatar,
    color: draft.color,
    theme: draft.theme,
    backgroundColor: draft.backgroundColor,
    permissions: draft.permissions,
  };
}
