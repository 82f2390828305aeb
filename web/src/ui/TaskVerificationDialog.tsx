import { useState } from "react";
import type { Task } from "../contract";
import { Button } from "./Button";
import { Modal } from "./Modal";
import { MAX_STARS, StarInput } from "./StarInput";

export interface TaskVerificationDialogProps {
  isOpen: boolean;
  task: Task;
  onConfirm(taskId: string, stars: number): void;
  onCancel(): void;
  isPending: boolean;
}

export function TaskVerificationDialog({ isOpen, ...props }: TaskVerificationDialogProps) {
  // The stars start again at 0 every time the dialog opens.
  return isOpen ? <TaskVerificationCard {...props} /> : null;
}

function TaskVerificationCard({ task, onConfirm, onCancel, isPending }: Omit<TaskVerificationDialogProps, "isOpen">) {
  const [stars, setStars] = useState(0);
  // A task made from a template is confirmed without stars.
  const rewardable = task.templateId === null;
  return (
    <Modal labelledBy="task-verification-title" onDismiss={onCancel}>
        <h2 id="task-verification-title" className="text-xl font-bold">Aufgabe bestätigen</h2>
        <p className="mt-2 text-slate-600">
          {rewardable ? "Vergib Sterne für diese Aufgabe." : "Diese Aufgabe wird ohne Sterne bestätigt."}
        </p>
        <p className="mt-3 font-semibold">{task.titleSnapshot}</p>
        {rewardable && (
          <section className="mt-4 flex flex-col gap-2">
            <h3 className="font-semibold">Sterne</h3>
            <p className="text-sm text-slate-500">
              Maximal drei Sterne. Jeder Klick erhöht um einen Stern, nach drei beginnt es wieder bei null.
            </p>
            <p className="font-semibold">{`${stars} / ${MAX_STARS}`}</p>
            <StarInput value={stars} onChange={setStars} disabled={isPending} />
          </section>
        )}
        <div className="mt-6 flex justify-end gap-3">
          <Button variant="secondary" onClick={onCancel}>
            Abbrechen
          </Button>
          <Button data-testid="confirm-task" disabled={isPending} onClick={() => onConfirm(task.id, rewardable ? stars : 0)}>
            Bestätigen
          </Button>
        </div>
    </Modal>
  );
}
