import { X } from "lucide-react";
import type { ReactNode } from "react";
import { Button } from "./Button";
import { cn } from "./cn";
import { Modal } from "./Modal";

export interface ConfirmDialogProps {
  isOpen: boolean;
  title: ReactNode;
  message: ReactNode;
  confirmLabel?: string;
  cancelLabel?: string;
  variant?: "default" | "danger";
  onConfirm(): void;
  onCancel(): void;
  isPending?: boolean;
}

export function ConfirmDialog({
  isOpen,
  title,
  message,
  confirmLabel = "Bestätigen",
  cancelLabel = "Abbrechen",
  variant = "default",
  onConfirm,
  onCancel,
  isPending = false,
}: ConfirmDialogProps) {
  if (!isOpen) return null;
  return (
    <Modal labelledBy="confirm-dialog-title" onDismiss={isPending ? undefined : onCancel}>
        <div className="flex items-start justify-between gap-4">
          <h2 id="confirm-dialog-title" className="text-xl font-bold">{title}</h2>
          <button
            type="button"
            aria-label="Schliessen"
            disabled={isPending}
            onClick={onCancel}
            className="rounded-full p-2 text-slate-500 hover:bg-slate-100 disabled:opacity-50"
          >
            <X aria-hidden="true" className="size-5" />
          </button>
        </div>
        <div className="mt-3 text-slate-600">{message}</div>
        <div className="mt-6 flex justify-end gap-3">
          <Button variant="secondary" data-testid="confirmdialog-cancel-button" disabled={isPending} onClick={onCancel}>
            {cancelLabel}
          </Button>
          <Button
            data-testid="confirmdialog-confirm-button"
            disabled={isPending}
            onClick={onConfirm}
            className={cn(
              variant === "danger" ? "bg-red-600 hover:bg-red-700" : "bg-blue-600 hover:bg-blue-700",
            )}
          >
            {confirmLabel}
          </Button>
        </div>
    </Modal>
  );
}
