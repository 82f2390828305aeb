import { describe, expect, it } from "vitest";
import { PEOPLE_GROUP, requiredPermissions, RUNTIME_GROUP } from "./routePermissions";

describe("route permissions", () => {
  it.each([
    ["/parents/tasks", ["admin.task", "admin"]],
    ["/parents/tasks/new", ["admin.task", "admin"]],
    ["/parents/tasksx", ["admin"]],
    ["/parents/routines/r1/edit", ["admin.routines", "admin"]],
    ["/parents/people", PEOPLE_GROUP],
    ["/parents/people/new", PEOPLE_GROUP],
    ["/parents/integrations/webuntis/new", ["admin.integrations", "admin"]],
    ["/parents/audit", ["admin.audit", "admin"]],
    ["/parent/calendars", ["admin.calendar", "admin"]],
    ["/parent/timetables/t1/import", ["admin.timetables", "admin"]],
    ["/parent/profiles/user-ben/access", PEOPLE_GROUP],
    ["/parent/settings/system", RUNTIME_GROUP],
    ["/parent/settings/system/sync", RUNTIME_GROUP],
    ["/parent/settings/backup", RUNTIME_GROUP],
    ["/parent/settings/hardware", ["admin.hardware", "admin"]],
    ["/parent/settings/logs", ["admin.systemLogs", "admin"]],
    ["/parent/settings", ["admin"]],
    ["/parents", ["admin"]],
    ["/parent/settings/systemx", ["admin"]],
  ])("%s asks for %j", (path, expected) => {
    expect(requiredPermissions(path)).toEqual(expected);
  });
});
