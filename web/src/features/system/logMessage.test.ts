import { describe, expect, it } from "vitest";
import { LOG_PREVIEW_CHARACTERS, messagePreview } from "./logMessage";

describe("a log message on its card", () => {
  it.each<[string, string, number, { text: string; cut: boolean }]>([
    ["a short message whole", "Core gestartet", 10_000, { text: "Core gestartet", cut: false }],
    ["a message of exactly the limit whole", "abcd", 4, { text: "abcd", cut: false }],
    ["a longer one cut with an ellipsis", "abcdef", 4, { text: "abcd…", cut: true }],
    ["never between the halves of one character", "abc😀def", 4, { text: "abc…", cut: true }],
  ])("%s", (_name, message, limit, expected) => {
    expect(messagePreview(message, limit)).toEqual(expected);
  });

  it("shows the first few thousand characters of a 2 MiB message", () => {
    const preview = messagePreview("x".repeat(2 * 1024 * 1024));
    expect(preview.cut).toBe(true);
    expect(preview.text).toHaveLength(LOG_PREVIEW_CHARACTERS + 1);
  });
});
