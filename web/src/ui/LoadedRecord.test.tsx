// @vitest-environment jsdom
import { cleanup, render, screen } from "@testing-library/react";
import { afterEach, describe, expect, it } from "vitest";
import { TovenaApiError } from "../api/errors";
import { LoadedRecord } from "./LoadedRecord";
import type { RecordRead } from "./recordState";

afterEach(cleanup);

const TEXTS = { loading: "Aufgabe wird geladen…", failed: "Aufgabe konnte nicht geladen werden." };

function Page({ read }: { read: RecordRead<Array<{ id: string; title: string }>> }) {
  return (
    <LoadedRecord read={read} pick={(tasks) => tasks.find((task) => task.id === "t1")} {...TEXTS}>
      {(task) => <input data-testid="title" defaultValue={task.title} />}
    </LoadedRecord>
  );
}

describe("a form over a stored record", () => {
  it("says that it is loading and draws no field until the record is there", () => {
    render(<Page read={{ data: undefined, error: null }} />);
    expect(screen.getByTestId("record-loading").textContent).toBe("Aufgabe wird geladen…");
    expect(screen.queryByTestId("title")).toBeNull();
  });

  it("draws the form with the record once it is there", () => {
    render(<Page read={{ data: [{ id: "t1", title: "Zimmer aufräumen" }], error: null }} />);
    expect(screen.getByTestId("title")).toHaveProperty("value", "Zimmer aufräumen");
    expect(screen.queryByTestId("record-loading")).toBeNull();
  });

  it.each([
    ["gone (404)", { data: undefined, error: new TovenaApiError("Task not found", 404, "NOT_FOUND") }, "Der Eintrag wurde nicht gefunden. Vielleicht wurde er inzwischen gelöscht."],
    ["missing from the list it is read from", { data: [{ id: "t2", title: "Anderes" }], error: null }, "Der Eintrag wurde nicht gefunden. Vielleicht wurde er inzwischen gelöscht."],
    ["refused by the core (500)", { data: undefined, error: new TovenaApiError("boom", 500, "INTERNAL_ERROR") }, "Der Core konnte die Anfrage nicht bearbeiten. Bitte später erneut versuchen."],
  ])("says in German why a record %s could not be loaded, and draws no field", (_case, read, reason) => {
    render(<Page read={read} />);
    expect(screen.getByTestId("record-load-error").textContent).toBe(`Aufgabe konnte nicht geladen werden. ${reason}`);
    expect(screen.queryByTestId("title")).toBeNull();
  });
});
