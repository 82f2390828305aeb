// @vitest-environment jsdom
import { cleanup, fireEvent, render, screen } from "@testing-library/react";
import { useState } from "react";
import { afterEach, describe, expect, it, vi } from "vitest";
import { ErrorBoundary } from "./ErrorBoundary";
import { Modal } from "./Modal";
import { stackOrder, type ModalEntry } from "./modalStack";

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

describe("the modal stack", () => {
  const dialog = (id: number): ModalEntry => ({ id, layer: "dialog" });
  const signIn = (id: number): ModalEntry => ({ id, layer: "sign-in" });

  it.each([
    ["dialogs in the order they opened", [dialog(1), dialog(2)], [1, 2]],
    ["the sign-in above a dialog opened before it", [dialog(1), signIn(2)], [1, 2]],
    ["the sign-in above a dialog opened after it", [signIn(1), dialog(2), dialog(3)], [2, 3, 1]],
    ["nothing open", [], []],
  ])("orders %s", (_case, entries, bottomToTop) => {
    expect(stackOrder(entries).map((entry) => entry.id)).toEqual(bottomToTop);
  });

  /** An editor dialog and, when asked, the sign-in; either may open first. */
  function Stack({ signInFirst }: { signInFirst: boolean }) {
    const [editorOpen, setEditorOpen] = useState(signInFirst);
    const [signInOpen, setSignInOpen] = useState(true);
    const editor = (
      <Modal key="editor" dismissible onDismiss={() => setEditorOpen(false)} label="editor" testId="editor" backdropTestId="editor-backdrop">
        <input aria-label="Titel" defaultValue="" />
      </Modal>
    );
    const signIn = (
      <Modal key="sign-in" layer="sign-in" onDismiss={() => setSignInOpen(false)} label="sign-in" testId="sign-in" backdropTestId="sign-in-backdrop">
        <button type="button">Entsperren</button>
      </Modal>
    );
    return (
      <>
        <button type="button" onClick={() => setEditorOpen(true)}>
          open editor
        </button>
        {signInFirst ? [signInOpen && signIn, editorOpen && editor] : [editorOpen && editor, signInOpen && signIn]}
      </>
    );
  }

  const zOf = (testId: string) => Number(screen.getByTestId(testId).style.zIndex);

  it.each([
    ["opens after the editor", false],
    ["was open before the editor", true],
  ])("keeps the sign-in on top when it %s; Escape, backdrop and focus act on it alone", (_case, signInFirst) => {
    render(<Stack signInFirst={signInFirst} />);
    if (!signInFirst) fireEvent.click(screen.getByText("open editor"));
    expect(zOf("sign-in-backdrop")).toBeGreaterThan(zOf("editor-backdrop"));
    expect(document.activeElement?.textContent).toBe("Entsperren");

    // A press on the covered editor's backdrop does nothing; Escape closes the sign-in only.
    fireEvent.mouseDown(screen.getByTestId("editor-backdrop"));
    expect(screen.queryByTestId("editor")).not.toBeNull();
    fireEvent.keyDown(document, { key: "Escape" });
    expect(screen.queryByTestId("sign-in")).toBeNull();
    expect(screen.queryByTestId("editor")).not.toBeNull();

    // The editor is on top again and holds the focus.
    expect(screen.getByTestId("editor").contains(document.activeElement)).toBe(true);
    fireEvent.keyDown(document, { key: "Escape" });
    expect(screen.queryByTestId("editor")).toBeNull();
  });

  it("leaves the focus in the sign-in when the dialog below it closes", () => {
    function Page() {
      const [editorOpen, setEditorOpen] = useState(false);
      const [signInOpen, setSignInOpen] = useState(false);
      return (
        <>
          <button
            type="button"
            onClick={() => {
              setEditorOpen(true);
              setSignInOpen(true);
            }}
          >
            page
          </button>
          {editorOpen && (
            <Modal label="editor" dismissible={false}>
              <input aria-label="Titel" />
            </Modal>
          )}
          {signInOpen && (
            <Modal layer="sign-in" label="sign-in">
              <button type="button" onClick={() => setEditorOpen(false)}>
                Entsperren
              </button>
            </Modal>
          )}
        </>
      );
    }
    render(<Page />);
    screen.getByText("page").focus();
    fireEvent.click(screen.getByText("page"));
    expect(document.activeElement?.textContent).toBe("Entsperren");
    fireEvent.click(screen.getByText("Entsperren"));
    expect(screen.queryByLabelText("Titel")).toBeNull();
    expect(document.activeElement?.textContent).toBe("Entsperren");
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
