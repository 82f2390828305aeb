import { describe, expect, it } from "vitest";
import { TovenaApiError } from "../api/errors";
import { RECORD_GONE, recordState, type RecordRead } from "./recordState";

const refused = new TovenaApiError("Missing permission", 403, "FORBIDDEN");
const list = [{ id: "a" }, { id: "b" }];
const pickB = (entries: typeof list) => entries.find((entry) => entry.id === "b");
const pickC = (entries: typeof list) => entries.find((entry) => entry.id === "c");

describe("where a page stands with its record", () => {
  it.each<[string, RecordRead<typeof list>, ((entries: typeof list) => { id: string } | undefined) | undefined, ReturnType<typeof recordState>]>([
    ["nothing answered yet", { data: undefined, error: null }, undefined, { status: "loading" }],
    ["the read failed", { data: undefined, error: refused }, undefined, { status: "failed", error: refused }],
    ["the record arrived", { data: list, error: null }, undefined, { status: "loaded", record: list }],
    ["the record found in a list", { data: list, error: null }, pickB, { status: "loaded", record: { id: "b" } }],
    ["a list without the record", { data: list, error: null }, pickC, { status: "failed", error: RECORD_GONE }],
    ["a failed refetch after the record arrived", { data: list, error: refused }, pickB, { status: "loaded", record: { id: "b" } }],
  ])("%s", (_case, read, pick, expected) => {
    expect(recordState(read, pick)).toEqual(expected);
  });

  it("a record that is not there reads as one the core no longer has", () => {
    expect(RECORD_GONE).toMatchObject({ status: 404, code: "NOT_FOUND" });
  });
});
