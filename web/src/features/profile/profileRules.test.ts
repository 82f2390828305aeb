import { describe, expect, it } from "vitest";
import { isDarkBackground, profileRights } from "./profileRules";

describe("profile page rules", () => {
  it.each([
    ["#000000", true],
    ["#1e293b", true],
    ["#ffffff", false],
    ["#f8fafc", false],
    ["black", false],
    [null, false],
  ])("background %s is dark: %s", (color, dark) => {
    expect(isDarkBackground(color)).toBe(dark);
  });

  it.each([
    ["a parent with both keys", "PARENT", "anna", ["profile.manage", "profile.pin.change"], true, true],
    ["the person themselves with the PIN key", "SELF", "ben", ["profile.pin.change"], false, true],
    ["another person's own session", "SELF", "lena", ["profile.manage", "profile.pin.change"], false, false],
    ["nobody signed in", null, null, [], false, false],
  ] as const)("%s", (_, scope, userId, keys, presentation, pin) => {
    const rights = profileRights({
      profileId: "ben",
      sessionScope: scope,
      sessionUserId: userId,
      has: (key) => (keys as readonly string[]).includes(key),
    });
    expect([rights.mayEditPresentation, rights.mayChangePin, rights.showProfileButton]).toEqual([presentation, pin, presentation || pin]);
  });
});
