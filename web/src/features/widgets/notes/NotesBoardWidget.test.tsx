// @vitest-environment jsdom
import { act, cleanup, fireEvent, screen, within } from "@testing-library/react";
import { afterEach, describe, expect, it, vi } from "vitest";
import { sampleRenderData } from "../../../contract/testing/samples";
import { fakeActions, renderWidget, widgetOf } from "../testing/widgetHarness";
import { NOTE_COLORS } from "./noteBoard";
import { NotesBoardWidget } from "./NotesBoardWidget";

afterEach(() => {
  cleanup();
  vi.unstubAllGlobals();
});

const flush = () => act(async () => {});
const baseNote = sampleRenderData()["notes.board"].items[0];
const note = (id: string, changes: object = {}) => ({ ...baseNote, id, ...changes });

const board = (items: object[], settings: object = {}) =>
  widgetOf("notes.board", { settings, renderData: { boardId: "default", items, generatedAt: "2024-03-04T07:30:00Z" } });

describe("the note board", () => {
  it("shows note text as text with its line breaks, and the author", () => {
    renderWidget(
      <NotesBoardWidget
        widget={board([note("a", { text: "<b>x</b>\nzweite Zeile", createdByUserId: "user-anna", createdByDisplayName: "Anna" })])}
      />,
    );
    const text = screen.getByTestId("note-text-a");
    expect(text.textContent).toBe("<b>x</b>\nzweite Zeile");
    expect(text.querySelector("b")).toBeNull();
    expect(text.className).toContain("whitespace-pre-wrap");
    expect(screen.getByTestId("note-author-a").textContent).toBe("Anna");
  });

  it("tilts the seventh note like the first", () => {
    renderWidget(<NotesBoardWidget widget={board(Array.from({ length: 7 }, (_, i) => note(`n${i}`)))} />);
    expect(screen.getByTestId("note-n6").style.transform).toBe("rotate(-1.5deg)");
    expect(screen.getByTestId("note-n0").style.transform).toBe("rotate(-1.5deg)");
    expect(screen.getByTestId("note-n1").style.transform).toBe("rotate(1deg)");
  });

  it("offers adding on the family board only when anonymous notes are allowed", () => {
    const { unmount } = renderWidget(<NotesBoardWidget widget={board([])} />);
    expect(screen.queryByTitle("Notiz hinzufügen")).toBeNull();
    expect(screen.getByText("Noch keine Zettel.")).toBeTruthy();
    unmount();
    renderWidget(<NotesBoardWidget widget={board([], { allowAnonymous: true })} />);
    expect(screen.getByTitle("Notiz hinzufügen")).toBeTruthy();
  });

  it("pins a new note in one of the six colours with the trimmed text, never only spaces", async () => {
    const actions = fakeActions();
    renderWidget(<NotesBoardWidget widget={board([], { allowAnonymous: true, placeholder: "Was gibt's?" })} />, actions);
    fireEvent.click(screen.getByTitle("Notiz hinzufügen"));
    const dialog = screen.getByRole("dialog");
    const area = within(dialog).getByTestId("note-editor-text") as HTMLTextAreaElement;
    expect(area.placeholder).toBe("Was gibt's?");
    expect(area.maxLength).toBe(180);
    fireEvent.change(area, { target: { value: "   " } });
    expect((within(dialog).getByTestId("note-editor-save") as HTMLButtonElement).disabled).toBe(true);
    fireEvent.change(area, { target: { value: "  Pizza  " } });
    fireEvent.submit(area.closest("form")!);
    await flush();
    expect(actions.onCreateNote).toHaveBeenCalledWith("default", "Pizza", expect.any(String));
    const colour = vi.mocked(actions.onCreateNote).mock.calls[0][2];
    expect(NOTE_COLORS).toContain(colour);
    expect(screen.queryByRole("dialog")).toBeNull();
  });

  it("keeps the typed text when the save is refused, and saves it later", async () => {
    let refuse = true;
    const actions = fakeActions({
      onCreateNote: vi.fn(() => Promise.resolve(!refuse)),
    });
    renderWidget(<NotesBoardWidget widget={board([], { allowAnonymous: true })} />, actions);
    fireEvent.click(screen.getByTitle("Notiz hinzufügen"));
    fireEvent.change(screen.getByTestId("note-editor-text"), { target: { value: "Pizza" } });
    fireEvent.click(screen.getByTestId("note-editor-save"));
    await flush();
    expect((screen.getByTestId("note-editor-text") as HTMLTextAreaElement).value).toBe("Pizza");
    expect(screen.getByRole("alert").textContent).toBe("Die Notiz konnte nicht gespeichert werden.");
    refuse = false;
    fireEvent.click(screen.getByTestId("note-editor-save"));
    await flush();
    expect(actions.onCreateNote).toHaveBeenCalledTimes(2);
    expect(screen.queryByRole("dialog")).toBeNull();
  });

  it("lets the writer change a note by double-click and moderators archive and delete", async () => {
    const actions = fakeActions({ actorUserId: "user-ben" });
    const notes = [note("own", { createdByUserId: "user-ben", text: "Alt" }), note("other", { createdByUserId: "user-lena" })];
    const { unmount } = renderWidget(<NotesBoardWidget widget={board(notes)} />, actions);
    fireEvent.doubleClick(screen.getByTestId("note-other"));
    expect(screen.queryByRole("dialog")).toBeNull();
    fireEvent.doubleClick(screen.getByTestId("note-own"));
    expect(screen.getByText("Notiz bearbeiten")).toBeTruthy();
    fireEvent.change(screen.getByTestId("note-editor-text"), { target: { value: "Neu " } });
    fireEvent.click(screen.getByTestId("note-editor-save"));
    await flush();
    expect(actions.onUpdateNote).toHaveBeenCalledWith("own", "Neu");
    expect(screen.queryByRole("button", { name: "Archivieren" })).toBeNull();
    unmount();

    const moderator = fakeActions({ sessionToken: "t", canManageNoteBoard: true });
    renderWidget(<NotesBoardWidget widget={board(notes)} />, moderator);
    fireEvent.click(within(screen.getByTestId("note-other")).getByRole("button", { name: "Archivieren" }));
    fireEvent.click(within(screen.getByTestId("note-own")).getByRole("button", { name: "Löschen" }));
    expect(moderator.onArchiveNote).toHaveBeenCalledWith("other");
    expect(moderator.onDeleteNote).toHaveBeenCalledWith("own");
  });
});
