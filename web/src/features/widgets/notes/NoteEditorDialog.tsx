// Writing a new note or changing one. The typed text stays until the save
// has succeeded: a refused save (a sign-in that was needed, a lost
// connection) leaves the dialog open with the text, to be saved again.
import { X } from "lucide-react";
import { useState } from "react";
import { useInFlight } from "../../../lib/inFlight";
import { Button } from "../../../ui/Button";
import { Modal } from "../../../ui/Modal";
import { useFailure } from "../../../ui/useFailure";
import { NOTE_TEXT_MAX } from "./noteBoard";

export interface NoteEditorDialogProps {
  heading: "Notiz hinzufügen" | "Notiz bearbeiten";
  initialText: string;
  placeholder: string;
  /** A note creation or change is in flight somewhere on the grid. */
  pending: boolean;
  /**
   * Resolves to whether the note was saved; otherwise the dialog stays with
   * the text. Null: there is nothing to save to, and nothing happens.
   */
  onSave(text: string): Promise<boolean> | null;
  onClose(): void;
}

export function NoteEditorDialog({ heading, initialText, placeholder, pending, onSave, onClose }: NoteEditorDialogProps) {
  const [text, setText] = useState(initialText);
  const saves = useInFlight();
  const saving = saves.pending;
  // Gone once the text changes or someone signs in (a refused save often asks for a sign-in first).
  const failure = useFailure(text);
  const trimmed = text.trim();
  const canSave = trimmed !== "" && !pending && !saving;

  const save = () =>
    saves.run(async () => {
      if (trimmed === "" || pending) return;
      const saved = onSave(trimmed);
      if (!saved) return;
      failure.clear();
      if (await saved.catch(() => false)) onClose();
      else failure.fail("Die Notiz konnte nicht gespeichert werden.");
    });

  return (
    <Modal labelledBy="note-editor-title" onDismiss={onClose} testId="note-editor-dialog">
      <form
        onSubmit={(event) => {
          event.preventDefault();
          void save();
        }}
      >
        <div className="flex items-start justify-between gap-4">
          <h2 id="note-editor-title" className="text-xl font-bold">{heading}</h2>
          <button
            type="button"
            aria-label="Schliessen"
            onClick={onClose}
            className="rounded-full p-2 text-slate-500 hover:bg-slate-100"
          >
            <X aria-hidden="true" className="size-5" />
          </button>
        </div>
        <textarea
          data-testid="note-editor-text"
          autoFocus
          maxLength={NOTE_TEXT_MAX}
          rows={4}
          placeholder={placeholder}
          value={text}
          onChange={(event) => setText(event.target.value)}
          className="mt-4 w-full resize-none rounded-xl border border-slate-300 p-3 text-lg"
        />
        {failure.text && (
          <p role="alert" className="mt-2 text-sm text-red-600">
            {failure.text}
          </p>
        )}
        <div className="mt-6 flex justify-end gap-3">
          <Button variant="secondary" onClick={onClose}>
            Abbrechen
          </Button>
          <Button type="submit" data-testid="note-editor-save" disabled={!canSave}>
            Speichern
          </Button>
        </div>
      </form>
    </Modal>
  );
}
