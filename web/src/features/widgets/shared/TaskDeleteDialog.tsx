// The question before a task is deleted, shared by the task and the
// verification widgets. Drawn over the whole page (the shared dialog portals
// out of the grid, whose transforms would otherwise confine it).
import type { Task } from "../../../contract";
import { ConfirmDialog } from "../../../ui/ConfirmDialog";

export function deleteTaskMessage(title: string): string {
  return `Möchtest du die Aufgabe "${title}" wirklich löschen?`;
}

export interface TaskDeleteDialogProps {
  task: Task | null;
  pending: boolean;
  onConfirm(task: Task): void;
  onCancel(): void;
}

export function TaskDeleteDialog({ task, pending, onConfirm, onCancel }: TaskDeleteDialogProps) {
  return (
    <ConfirmDialog
      isOpen={task !== null}
      title="Aufgabe löschen"
      message={task ? deleteTaskMessage(task.titleSnapshot) : ""}
      confirmLabel="Löschen"
      cancelLabel="Abbrechen"
      variant="danger"
      isPending={pending}
      onConfirm={() => task && onConfirm(task)}
      onCancel={onCancel}
    />
  );
}
