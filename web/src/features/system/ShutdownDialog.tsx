import { Button } from "../../ui/Button";
import { FormError } from "../../ui/FormError";
import { Modal } from "../../ui/Modal";

const MIN_PIN_LENGTH = 4;

export interface ShutdownDialogProps {
  pin: string;
  onPinChange(pin: string): void;
  pending: boolean;
  /** The failed attempt's sentence, shown where the parent is looking. */
  error?: string | null;
  onCancel(): void;
  onConfirm(): void;
}

export function ShutdownDialog({ pin, onPinChange, pending, error, onCancel, onConfirm }: ShutdownDialogProps) {
  return (
    <Modal labelledBy="shutdown-dialog-title" onDismiss={pending ? undefined : onCancel} testId="runtime-shutdown-dialog">
      <form
        className="flex flex-col gap-4"
        onSubmit={(event) => {
          event.preventDefault();
          if (!pending && pin.length >= MIN_PIN_LENGTH) onConfirm();
        }}
      >
        <h2 id="shutdown-dialog-title" className="text-xl font-bold">
          Anwendung beenden?
        </h2>
        <p className="text-slate-600">
          Der Supervisor beendet Core, UI, Agent und Vision. Gib deine Eltern-PIN ein, um fortzufahren.
        </p>
        <label className="flex flex-col gap-1 font-semibold">
          Eltern-PIN
          <input
            type="password"
            inputMode="numeric"
            autoComplete="off"
            data-testid="runtime-shutdown-pin-input"
            value={pin}
            onChange={(event) => onPinChange(event.target.value)}
            className="rounded-xl border border-slate-300 px-4 py-3 text-lg font-normal"
          />
        </label>
        <FormError message={error} testId="runtime-shutdown-dialog-error" />
        <div className="flex justify-end gap-3">
          <Button variant="secondary" onClick={onCancel}>
            Abbrechen
          </Button>
          <Button
            type="submit"
            data-testid="runtime-shutdown-confirm-button"
            className="bg-red-600 hover:bg-red-700"
            disabled={pending || pin.length < MIN_PIN_LENGTH}
          >
            Endgültig beenden
          </Button>
        </div>
      </form>
    </Modal>
  );
}
