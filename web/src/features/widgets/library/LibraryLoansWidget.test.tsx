// @vitest-environment jsdom
import { cleanup, fireEvent, render, screen, within } from "@testing-library/react";
import { afterEach, beforeAll, describe, expect, it, vi } from "vitest";
import { sampleRenderData } from "../../../contract/testing/samples";
import { widgetOf } from "../testing/widgetHarness";
import { LibraryLoansWidget } from "./LibraryLoansWidget";

beforeAll(() => {
  process.env.TZ = "Europe/Berlin";
});
afterEach(() => {
  cleanup();
  vi.useRealTimers();
});

const base = sampleRenderData()["library.loans"];
const account = (changes: object = {}) => ({ ...base.accounts[0], ...changes });
const loan = (id: string, changes: object = {}) => ({ ...base.loans[0], id, ...changes });

const library = (settings: object, data: object = {}) =>
  widgetOf("library.loans", { settings: { accountIds: ["int-1"], ...settings }, renderData: { ...base, ...data } });

describe("the library widget", () => {
  it("marks tomorrow's return amber and takes the update time from the data, not from now", () => {
    vi.useFakeTimers({ toFake: ["Date"] });
    vi.setSystemTime(new Date("2024-03-09T12:00:00"));
    render(
      <LibraryLoansWidget
        widget={library({}, { accounts: [account({ lastFetchedAt: null, nextDueDate: "2024-03-10" })], generatedAt: "2024-03-04T07:30:00Z" })}
      />,
    );
    const card = screen.getByTestId("library-loans-overview-int-1");
    expect(within(card).getByText("Nächste Rückgabe So., 10.03.").className).toContain("text-amber-700");
    expect(within(card).getByText("Aktualisiert 04.03.24, 08:30")).toBeTruthy();
  });

  it("colours a loan by the core's status and shows renewability only when known", () => {
    render(
      <LibraryLoansWidget
        widget={library({}, {
          loans: [
            loan("late", { status: "OVERDUE", renewable: false, mediaType: "Spiel" }),
            loan("soon", { status: "DUE_SOON", renewable: true }),
            loan("ok", { status: "OK", renewable: null }),
          ],
        })}
      />,
    );
    expect(screen.getByTestId("library-loan-late").className).toContain("bg-red-50");
    expect(within(screen.getByTestId("library-loan-late")).getByText("Nicht verlängerbar")).toBeTruthy();
    expect(within(screen.getByTestId("library-loan-soon")).getByText("Verlängerbar")).toBeTruthy();
    const plain = screen.getByTestId("library-loan-ok");
    expect(within(plain).queryByText(/verlängerbar/i)).toBeNull();
    expect(within(plain).getByText("Stadtbibliothek")).toBeTruthy();
  });

  it("collapses the list under the overview and never without it", () => {
    const { rerender } = render(<LibraryLoansWidget widget={library({ expandable: true })} />);
    const toggle = screen.getByTestId("library-loans-expand-toggle");
    expect(toggle.textContent).toBe("Ausleihen anzeigen (1)");
    expect(screen.queryByTestId("library-loans-list")).toBeNull();
    fireEvent.click(toggle);
    expect(toggle.getAttribute("aria-expanded")).toBe("true");
    expect(toggle.textContent).toBe("Ausleihen ausblenden");
    expect(screen.getByTestId("library-loans-list")).toBeTruthy();
    rerender(<LibraryLoansWidget widget={library({ expandable: true, showOverview: false })} />);
    expect(screen.queryByTestId("library-loans-expand-toggle")).toBeNull();
    expect(screen.queryByTestId("library-loans-overview")).toBeNull();
    expect(screen.getByTestId("library-loans-list")).toBeTruthy();
  });

  it("reports a failed fetch and an empty window", () => {
    render(<LibraryLoansWidget widget={library({}, { accounts: [account({ connectionOk: false })], loans: [] })} />);
    expect(screen.getByText("Abruf fehlgeschlagen")).toBeTruthy();
    expect(screen.getByText("Mindestens ein Konto konnte zuletzt nicht aktualisiert werden.")).toBeTruthy();
    expect(screen.getByTestId("library-loans-empty").textContent).toContain("Keine Rückgaben im Zeitraum");
  });

  it("asks for a card without data", () => {
    render(<LibraryLoansWidget widget={widgetOf("library.loans", { renderData: null })} />);
    expect(screen.getByText(/Bitte LMSCloud-Verbindung unter Elternmodus/)).toBeTruthy();
  });
});
