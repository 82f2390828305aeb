// A person's own task, made from the dashboard with a title alone.
import { useState } from "react";
import { Button } from "../../../ui/Button";
import { Modal } from "../../../ui/Modal";

export const SELF_TASK_TITLE_MAX = 160;

export interface CreateSelfTaskDialogProps {
  pending: boolean;
  onCreate(title: string): void;
  onClose(): void;
}

export function CreateSelfTaskDialog({ pending, onCreate, onClose }: CreateSelfTaskDialogProps) {
  const [title, setTitle] = useState("");
  const trimmed = title.trim();
  return (
    <Modal labelledBy="task-create-self-title" onDismiss={onClose}>
      <form
        onSubmit={(event) => {
          event.preventDefault();
          if (trimmed === "" || pending) return;
          onCreate(trimmed);
        }}
      >
        <h2 id="task-create-self-title" className="text-xl font-bold">Eigene Aufgabe erstellen</h2>
        <p className="mt-2 text-slate-600">Erstelle eine Aufgabe für dich selbst.</p>
        <label className="mt-4 flex flex-col gap-1 text-sm font-medium text-slate-700">
          Aufgabentitel
          <input
            data-testid="task-create-title-input"
            autoFocus
            maxLength={SELF_TASK_TITLE_MAX}
            placeholder="z.B. Zimmer aufräumen"
            value={title}
            onChange={(event) => setTitle(event.target.value)}
            className="min-h-12 rounded-xl border border-slate-300 px-3 text-base"
          />
        </label>
        <div className="mt-6 flex justify-end gap-3">
          <Button variant="secondary" onClick={onClose}>
            Abbrechen
          </Button>
          <Button type="submit" data-testid="task-create-self-confirm-button" disabled={trimmed === "" || pending}>
            Erstellen
          </Button>
        </div>
      </form>
    </Modal>
  );
}
