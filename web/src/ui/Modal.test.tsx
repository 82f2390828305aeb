// @vitest-environment jsdom
import { cleanup, fireEvent, render, screen } from "@testing-library/react";
import { afterEach, describe, expect, it, vi } from "vitest";
import { ErrorBoundary } from "./ErrorBoundary";
import { Modal } from "./Modal";

afterEach(cleanup);

function renderModal(dismissible: boolean) {
  const onDismiss = vi.fn();
  render(
    <>
      <button type="button">outside</button>
      <Modal onDismiss={onDismiss} dismissible={dismissible} label="Test" testId="card" backdropTestId="backdrop">
        <button type="button">first</button>
        <button type="button">last</button>
      </Modal>
    </>,
  );
  return onDismiss;
}

describe("Modal", () => {
  it.each([
    [true, 1],
    [false, 0],
  ])("dismissible %s: Escape and the backdrop close it %i time(s) each", (dismissible, calls) => {
    const onDismiss = renderModal(dismissible);
    fireEvent.keyDown(document, { key: "Escape" });
    expect(onDismiss).toHaveBeenCalledTimes(calls);
    fireEvent.mouseDown(screen.getByTestId("backdrop"));
    expect(onDismiss).toHaveBeenCalledTimes(calls * 2);
    fireEvent.mouseDown(screen.getByTestId("card"));
    expect(onDismiss).toHaveBeenCalledTimes(calls * 2);
  });

  it("takes focus and keeps Tab inside the card", () => {
    renderModal(true);
    expect(document.activeElement?.textContent).toBe("first");
    screen.getByText("last").focus();
    fireEvent.keyDown(document, { key: "Tab" });
    expect(document.activeElement?.textContent).toBe("first");
    fireEvent.keyDown(document, { key: "Tab", shiftKey: true });
    expect(document.activeElement?.textContent).toBe("last");
  });

  it("answers Escape only in the topmost of two dialogs", () => {
    const lower = vi.fn();
    const upper = vi.fn();
    render(
      <>
        <Modal onDismiss={lower} label="lower">
          <button type="button">a</button>
        </Modal>
        <Modal onDismiss={upper} label="upper">
          <button type="button">b</button>
        </Modal>
      </>,
    );
    fireEvent.keyDown(document, { key: "Escape" });
    expect(upper).toHaveBeenCalledTimes(1);
    expect(lower).not.toHaveBeenCalled();
  });
});

describe("ErrorBoundary", () => {
  function Boom({ fail }: { fail: boolean }): null {
    if (fail) throw new Error("boom");
    return null;
  }

  it("shows the fallback in place of a failing child and tries again when its key changes", () => {
    vi.spyOn(console, "error").mockImplementation(() => {});
    const { rerender } = render(
      <ErrorBoundary resetKey="a" fallback={<p>kaputt</p>}>
        <Boom fail />
      </ErrorBoundary>,
    );
    expect(screen.getByText("kaputt")).toBeTruthy();
    rerender(
      <ErrorBoundary resetKey="b" fallback={<p>kaputt</p>}>
        <Boom fail={false} />
      </ErrorBoundary>,
    );
    expect(screen.queryByText("kaputt")).toBeNull();
  });
});
