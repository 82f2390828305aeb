import { describe, expect, it } from "vitest";
import { goneCountsAsDone } from "./alreadyGone";
import { TovenaApiError } from "./errors";

describe("a removal of something already gone", () => {
  it.each<[string, () => Promise<unknown>, { value: unknown } | { error: unknown }]>([
    ["a success keeps its reply", () => Promise.resolve({ id: "pk-1" }), { value: { id: "pk-1" } }],
    ["a 404 counts as done", () => Promise.reject(new TovenaApiError("Passkey not found", 404, "NOT_FOUND")), { value: null }],
    ["a 403 stays a failure", () => Promise.reject(new TovenaApiError("No", 403, "FORBIDDEN")), { error: "No" }],
    ["a 401 stays a failure, so the session ends", () => Promise.reject(new TovenaApiError("Who", 401, "UNAUTHORIZED")), { error: "Who" }],
    ["a network failure stays one", () => Promise.reject(new TypeError("Failed to fetch")), { error: "Failed to fetch" }],
  ])("%s", async (_name, removal, expected) => {
    const outcome = await goneCountsAsDone(removal()).then(
      (value) => ({ value }),
      (error: Error) => ({ error: error.message }),
    );
    expect(outcome).toEqual(expected);
  });
});
