import { describe, expect, it } from "vitest";
import type { PermissionKey } from "../../contract";
import { canDeleteEvent, canEditEvent, creatableCalendars, type AccessCalendar } from "./eventPermissions";

const rights = (userId: string, canCreate: boolean, canEdit: boolean, canDelete: boolean) => ({ userId, canView: true, canCreate, canEdit, canDelete });
const calendars: AccessCalendar[] = [
  { id: "family", readOnly: false, access: [rights("ben", true, true, false), rights("anna", true, true, true)] },
  { id: "school", readOnly: false, access: [rights("anna", true, false, true)] },
  { id: "work", readOnly: true, access: [rights("anna", true, true, true)] },
];
const holding = (...keys: PermissionKey[]) => (key: PermissionKey) => keys.includes("admin") || keys.includes(key);
const event = (calendarId: string, ...participants: string[]) => ({ calendarId, participants: participants.map((userId) => ({ id: userId, calendarEventId: "e", userId, role: "PARTICIPANT" as const })) });

describe("calendar rights", () => {
  it.each([
    ["nobody signed in", null, holding("admin"), []],
    ["without calendar.create", "anna", holding("calendar.editAll"), []],
    ["a parent: writable calendars with canCreate", "anna", holding("calendar.create"), ["family", "school"]],
    ["admin implies calendar.create", "anna", holding("admin"), ["family", "school"]],
    ["a child with the right only where listed", "ben", holding("calendar.create"), ["family"]],
  ] as const)("creatable: %s", (_, userId, has, expected) => {
    expect(creatableCalendars(calendars, userId, has).map((c) => c.id)).toEqual(expected);
  });

  it.each([
    ["editAll with canEdit", "anna", holding("calendar.editAll"), event("family"), true],
    ["editAll without canEdit in the access list", "anna", holding("calendar.editAll"), event("school"), false],
    ["a read-only calendar, whatever the rights", "anna", holding("admin"), event("work", "anna"), false],
    ["a calendar that was not loaded", "anna", holding("admin"), event("gone"), false],
    ["editOwn as a participant", "ben", holding("calendar.editOwn"), event("family", "ben"), true],
    ["editOwn without taking part", "ben", holding("calendar.editOwn"), event("family", "lena"), false],
    ["nobody signed in", null, holding("admin"), event("family"), false],
  ] as const)("edit: %s", (_, userId, has, target, expected) => {
    expect(canEditEvent(target, calendars, userId, has)).toBe(expected);
  });

  it.each([
    ["deleteAll with canDelete", "anna", holding("calendar.deleteAll"), event("school"), true],
    ["deleteOwn without canDelete", "ben", holding("calendar.deleteOwn"), event("family", "ben"), false],
    ["editAll does not delete", "anna", holding("calendar.editAll"), event("family"), false],
  ] as const)("delete: %s", (_, userId, has, target, expected) => {
    expect(canDeleteEvent(target, calendars, userId, has)).toBe(expected);
  });
});
