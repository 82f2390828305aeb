import { afterEach, describe, expect, it, vi } from "vitest";
import { googleRedirectUri, isWebAddress, openExternalUrl } from "./googleRedirect";

afterEach(() => vi.unstubAllGlobals());

describe("Google redirect address", () => {
  it.each([
    ["http://127.0.0.1:4317/api/v1", "http://localhost:5000", "http://127.0.0.1:4317/api/v1/calendar/google/callback"],
    ["HTTPS://core.example/api/v1/", null, "https://core.example/api/v1/calendar/google/callback"],
    ["/api/v1", "http://localhost:5000", "http://localhost:5000/api/v1/calendar/google/callback"],
    ["api/v1", "http://localhost:5000", "http://localhost:5000/api/v1/calendar/google/callback"],
    ["api/v1", null, "http://127.0.0.1/api/v1/calendar/google/callback"],
  ])("%s from %s", (base, origin, expected) => {
    expect(googleRedirectUri(base, origin)).toBe(expected);
  });
});

describe("opening the sign-in address", () => {
  it.each([
    ["https://accounts.example/o?x=1", true],
    ["HTTP://localhost:4317/cb", true],
    ["javascript:alert(1)", false],
    ["file:///etc/passwd", false],
    ["mailto:a@example.org", false],
    ["nicht eine Adresse", false],
  ])("%s is a web address: %s", (url, expected) => {
    expect(isWebAddress(url)).toBe(expected);
  });

  it("outside the shell opens a new window without opener or referrer, and refuses other schemes", () => {
    const open = vi.fn();
    vi.stubGlobal("window", { open });
    expect(openExternalUrl("https://accounts.example/o", null)).toBe(true);
    expect(open).toHaveBeenCalledWith("https://accounts.example/o", "_blank", "noopener,noreferrer");
    expect(openExternalUrl("javascript:alert(1)", null)).toBe(false);
    expect(open).toHaveBeenCalledTimes(1);
  });

  it("inside the shell asks its opener", async () => {
    const invoke = vi.fn(async () => null);
    expect(openExternalUrl("https://accounts.example/o", { invoke })).toBe(true);
    await Promise.resolve();
    expect(invoke).toHaveBeenCalledWith("plugin:opener|open_url", { url: "https://accounts.example/o" });
  });
});
