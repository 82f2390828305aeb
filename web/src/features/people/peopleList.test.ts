import { describe, expect, it } from "vitest";
import { User, type PermissionKey } from "../../contract";
import { sampleUser } from "../../contract/testing/samples";
import { adminCount, deleteLocked, rightsLine, sortPeople } from "./peopleList";

const user = (id: string, displayName: string, role: User["role"], permissions: PermissionKey[] = []): User =>
  User.parse({ ...sampleUser(), id, displayName, role, permissions });

describe("people list", () => {
  it("puts parents first and orders names by German collation", () => {
    const people = [
      user("l", "Lena", "CHILD"),
      user("z", "Zoe", "PARENT"),
      user("o", "Ömer", "CHILD"),
      user("b", "ben", "CHILD"),
      user("a", "Anna", "PARENT"),
    ];
    expect(sortPeople(people).map((p) => p.displayName)).toEqual(["Anna", "Zoe", "ben", "Lena", "Ömer"]);
  });

  it.each<[PermissionKey[], string]>([
    [[], "Keine Rechte"],
    [["task.complete", "task.claim"], "Rechte: task.complete, task.claim"],
  ])("rights %j read %j", (keys, line) => {
    expect(rightsLine(keys)).toBe(line);
  });

  it("locks the delete of the last admin only", () => {
    const anna = user("a", "Anna", "PARENT", ["admin"]);
    const ben = user("b", "Ben", "CHILD");
    expect(deleteLocked(anna, adminCount([anna, ben]))).toBe(true);
    expect(deleteLocked(ben, adminCount([anna, ben]))).toBe(false);
    const opa = user("o", "Opa", "PARENT", ["admin"]);
    expect(deleteLocked(anna, adminCount([anna, opa]))).toBe(false);
  });
});
