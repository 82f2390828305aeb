import { describe, expect, it } from "vitest";
import { accentBar, boardIdOf, mayAddNote, mayEditNote, randomNoteColor, tiltOf, type BoardViewer } from "./noteBoard";

const viewer = (changes: Partial<BoardViewer> = {}): BoardViewer => ({
  sessionToken: null,
  canManageNoteBoard: false,
  actorUserId: null,
  ...changes,
});

describe("note board rules", () => {
  it.each([
    ["family board without session, anonymous off", viewer(), false, false],
    ["family board without session, anonymous on", viewer(), true, true],
    ["moderator with a session", viewer({ sessionToken: "t", canManageNoteBoard: true }), false, true],
    ["the right without a session is no moderator", viewer({ canManageNoteBoard: true }), false, false],
    ["a personal dashboard's person", viewer({ actorUserId: "user-ben" }), false, true],
  ])("adding: %s", (_case, who, allowAnonymous, expected) => {
    expect(mayAddNote(who, allowAnonymous)).toBe(expected);
  });

  it.each([
    ["an anonymous note, by anyone", viewer(), null, true],
    ["someone else's note", viewer({ actorUserId: "user-ben" }), "user-lena", false],
    ["one's own note", viewer({ actorUserId: "user-ben" }), "user-ben", true],
    ["any note, by a moderator", viewer({ sessionToken: "t", canManageNoteBoard: true }), "user-lena", true],
  ])("editing: %s", (_case, who, author, expected) => {
    expect(mayEditNote(who, { createdByUserId: author })).toBe(expected);
  });

  it.each([
    [0, -1.5],
    [1, 1],
    [5, 0.5],
    [6, -1.5],
    [13, 1],
  ])("note %i tilts %f degrees", (index, degrees) => {
    expect(tiltOf(index)).toBe(degrees);
  });

  it.each([
    [0, "YELLOW"],
    [0.17, "MINT"],
    [0.5, "SKY"],
    [0.9999, "APRICOT"],
  ])("random %f gives %s", (value, colour) => {
    expect(randomNoteColor(() => value)).toBe(colour);
  });

  it("takes the board from the settings, else from the data", () => {
    expect(boardIdOf("kitchen", "default")).toBe("kitchen");
    expect(boardIdOf(undefined, "default")).toBe("default");
    expect(boardIdOf(undefined, undefined)).toBe("");
  });

  it("draws an unknown accent yellow", () => {
    expect(accentBar("PURPLE")).toBe(accentBar("YELLOW"));
    expect(accentBar("ROSE")).not.toBe(accentBar("YELLOW"));
  });
});
