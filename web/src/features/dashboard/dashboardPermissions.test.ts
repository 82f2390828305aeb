import { describe, expect, it } from "vitest";
import type { DashboardScope } from "../../contract";
import { mayEditDashboard, permissionSubject } from "./dashboardPermissions";

const family: DashboardScope = { type: "FAMILY" };
const ben: DashboardScope = { type: "USER", userId: "ben" };

describe("dashboard edit right", () => {
  it.each([
    ["a parent session, family", family, true, null, null, [], true],
    ["family editor without parent scope", family, false, "jonas", null, ["dashboard.editFamily"], true],
    ["family without the key", family, false, "ben", null, ["dashboard.editOwn"], false],
    ["own page, nobody signed in, person may edit own", ben, false, null, "ben", ["dashboard.editOwn"], true],
    ["own page, person signed in", ben, false, "ben", "ben", ["dashboard.editOwn"], true],
    ["someone else's session on Ben's page", ben, false, "lena", "ben", ["dashboard.editOwn"], false],
    ["own page without the key", ben, false, "ben", "ben", [], false],
  ] as const)("%s", (_, scope, parentSession, sessionUserId, actorUserId, keys, expected) => {
    const subjectHas = (key: string) => (keys as readonly string[]).includes(key);
    expect(mayEditDashboard({ scope, parentSession, sessionUserId, actorUserId, subjectHas })).toBe(expected);
  });

  it.each([
    [ben, "anna", "ben", "anna"],
    [ben, null, "ben", "ben"],
    [ben, null, null, "ben"],
    [family, null, null, null],
  ] as const)("subject for %j, session %s, actor %s", (scope, session, actor, expected) => {
    expect(permissionSubject(scope, session, actor)).toBe(expected);
  });
});
