import { describe, expect, it } from "vitest";
import { LOG_PART_CHARACTERS, LOG_PREVIEW_CHARACTERS, messageParts, messagePreview } from "./logMessage";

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

describe("a long message shown whole, part by part", () => {
  it.each<[string, string, number, number, string[]]>([
    ["a short message in one part", "Core gestartet", 1, 100, ["Core gestartet"]],
    ["a word cut at the part size", "abcdefghij", 3, 4, ["abcd", "efgh", "ij"]],
    ["only as many parts as asked for", "abcdefghij", 2, 4, ["abcd", "efgh"]],
    ["lines kept whole when a break lies in a part's second half", "abc\ndefgh\nij", 3, 6, ["abc\n", "defgh\n", "ij"]],
    ["a break early in the part does not make a tiny part", "a\nbcdefghij", 2, 6, ["a\nbcde", "fghij"]],
    ["never between the halves of one character", "abc😀def", 2, 4, ["abc", "😀de"]],
  ])("%s", (_name, message, count, size, parts) => {
    expect(messageParts(message, count, size)).toEqual(parts);
  });

  it("puts a 2 MiB message back together from its parts", () => {
    const message = `${"Sync-Lauf meldet eine sehr lange Zeile\n".repeat(53_000)}Ende`.slice(0, 2 * 1024 * 1024);
    const parts = messageParts(message, Number.POSITIVE_INFINITY);
    expect(parts.join("")).toBe(message);
    expect(Math.max(...parts.map((part) => part.length))).toBeLessThanOrEqual(LOG_PART_CHARACTERS);
  });
});
