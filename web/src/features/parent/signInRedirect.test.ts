import { describe, expect, it } from "vitest";
import { safeRedirectTarget, signInPathFor, targetPath } from "./signInRedirect";

describe("redirect target", () => {
  it.each([
    [null, undefined],
    ["", undefined],
    ["/parents", undefined],
    ["/parents?x=1", undefined],
    ["/parents?redirect=%2Fparent%2Ftimetables", undefined],
    ["/calendar", undefined],
    ["//elsewhere", undefined],
    ["//evil", undefined],
    ["https://example.org/parent/x", undefined],
    ["javascript:alert(1)", undefined],
    ["/parentsx", undefined],
    ["/", "/"],
    ["/parent/timetables", "/parent/timetables"],
    ["/parents/tasks/new?copy=1#top", "/parents/tasks/new?copy=1#top"],
    ["/profile/user-ben", "/profile/user-ben"],
  ])("%j gives %j", (value, expected) => {
    expect(safeRedirectTarget(value)).toBe(expected);
  });

  it("carries path, query and fragment, encoded as one parameter", () => {
    expect(signInPathFor({ pathname: "/parent/timetables", search: "?week=2", hash: "#mo" })).toBe(
      "/parents?redirect=%2Fparent%2Ftimetables%3Fweek%3D2%23mo",
    );
    expect(signInPathFor({ pathname: "/parent/timetables" })).toBe("/parents?redirect=%2Fparent%2Ftimetables");
  });

  it.each([
    ["/parent/timetables?week=2", "/parent/timetables"],
    ["/parents/tasks#x", "/parents/tasks"],
    ["/", "/"],
  ])("the path of %s is %s", (target, path) => {
    expect(targetPath(target)).toBe(path);
  });
});
