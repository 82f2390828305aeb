// @vitest-environment jsdom
import { describe, expect, it } from "vitest";
import { rewriteAvatarIds, safeIdPart } from "./avatarIds";

describe("avatar ids", () => {
  it.each([
    ["account-user-anna", "account-user-anna"],
    ["profile-header-a b)#c", "profile-header-a-b--c"],
    ["x'\")", "x---"],
  ])("reduces %j to %j", (input, expected) => {
    expect(safeIdPart(input)).toBe(expected);
  });

  it("drops fixed ids and prefixes generated ones with their references", () => {
    const root = document.createElement("div");
    root.innerHTML = `<svg><defs><path id="_r_3_"/></defs><mask id="_r_4_"><use href="#_r_3_"/></mask>
      <g id="Avataaar" mask="url(#_r_4_)"><g id="Body"/></g></svg>`;
    rewriteAvatarIds(root, "account-a)b");
    rewriteAvatarIds(root, "account-a)b");
    expect(Array.from(root.querySelectorAll("[id]")).map((e) => e.id)).toEqual(["account-a-b-_r_3_", "account-a-b-_r_4_"]);
    expect(root.querySelector("use")?.getAttribute("href")).toBe("#account-a-b-_r_3_");
    expect(root.querySelector("g")?.getAttribute("mask")).toBe("url(#account-a-b-_r_4_)");
  });
});
