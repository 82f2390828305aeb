import { X } from "lucide-react";
import { Modal } from "../ui/Modal";
import { SignInForm } from "./SignInForm";

export interface SignInDialogProps {
  targetUserId?: string;
  onAuthenticated(): void;
  onClose(): void;
}

/** Closing it any way (button, Escape, a press beside it) ends the request unsigned. */
export function SignInDialog({ targetUserId, onAuthenticated, onClose }: SignInDialogProps) {
  return (
    <Modal
      layer="sign-in"
      onDismiss={onClose}
      labelledBy="parent-auth-title"
      backdropTestId="parent-auth-modal"
      widthClassName="max-w-xl"
    >
      <div className="mb-4 flex items-start justify-between gap-4">
        <div>
          <h2 id="parent-auth-title" className="text-2xl font-bold">
            Anmelden
          </h2>
          <p className="text-slate-600">Wähle den Account, mit dem du angemeldet sein möchtest.</p>
        </div>
        <button
          type="button"
          data-testid="parent-auth-cancel-button"
          aria-label="Anmeldung schliessen"
          onClick={onClose}
          className="rounded-full p-2 text-slate-500 hover:bg-slate-100"
        >
          <X aria-hidden="true" className="size-6" />
        </button>
      </div>
      <SignInForm targetUserId={targetUserId} onAuthenticated={onAuthenticated} />
    </Modal>
  );
}
