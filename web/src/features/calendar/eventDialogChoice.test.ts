import { describe, expect, it } from "vitest";
import type { CalendarEvent, PermissionKey } from "../../contract";
import { chooseEventDialog } from "./eventDialogChoice";

const rights = (userId: string, canCreate: boolean, canEdit: boolean, canDelete: boolean) => ({ userId, canView: true, canCreate, canEdit, canDelete });
const calendars = [
  { id: "family", name: "Familie", readOnly: false, access: [rights("anna", true, true, true), rights("ben", true, false, false), rights("lena", false, false, false)] },
  { id: "school", name: "Schule", readOnly: false, access: [rights("anna", true, true, true)] },
];
const holding = (...keys: PermissionKey[]) => (key: PermissionKey) => keys.includes(key);
const swimming = { calendarId: "family", participants: [{ id: "p", calendarEventId: "swim", userId: "ben", role: "OWNER" }] } as unknown as CalendarEvent;
const PARENT = holding("calendar.create", "calendar.editAll", "calendar.deleteAll");

describe("the event dialog chosen for whoever acts", () => {
  it.each([
    ["a parent creates in the calendars open to her", { mode: "create" } as const, "anna", PARENT, { mode: "create", calendars: ["family", "school"], readOnly: false, canDelete: false }],
    ["a child without calendar.create gets no create dialog", { mode: "create" } as const, "ben", holding(), null],
    ["nobody signed in gets no create dialog", { mode: "create" } as const, null, PARENT, null],
    ["a parent changes and deletes the event", { mode: "open", event: swimming } as const, "anna", PARENT, { mode: "edit", calendars: ["family", "school"], readOnly: false, canDelete: true }],
    ["a child who may only look gets the details", { mode: "open", event: swimming } as const, "lena", holding(), { mode: "readonly", calendars: ["family", "school"], readOnly: true, canDelete: false }],
    ["nobody signed in gets the details", { mode: "open", event: swimming } as const, null, PARENT, { mode: "readonly", calendars: ["family", "school"], readOnly: true, canDelete: false }],
  ])("%s", (_case, request, userId, has, expected) => {
    const held = chooseEventDialog(request, calendars, userId, has);
    expect(held && { mode: held.state.mode, calendars: held.calendars.map((c) => c.id), readOnly: held.readOnly, canDelete: held.canDelete }).toEqual(expected);
  });

  it("opens an event to change in the scope of this instance", () => {
    expect(chooseEventDialog({ mode: "open", event: swimming }, calendars, "anna", PARENT)?.state).toEqual({
      mode: "edit",
      event: swimming,
      recurrenceEditScope: "THIS_INSTANCE",
    });
  });
});
