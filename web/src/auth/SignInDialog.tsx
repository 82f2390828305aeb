import { X } from "lucide-react";
import { Card } from "../ui/Card";
import { SignInForm } from "./SignInForm";

export interface SignInDialogProps {
  targetUserId?: string;
  onAuthenticated(): void;
  onClose(): void;
}

export function SignInDialog({ targetUserId, onAuthenticated, onClose }: SignInDialogProps) {
  return (
    <div
      data-testid="parent-auth-modal"
      className="fixed inset-0 z-50 flex items-center justify-center overflow-y-auto bg-slate-900/50 p-4"
    >
      <Card role="dialog" aria-modal="true" aria-labelledby="parent-auth-title" className="w-full max-w-xl">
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
      </Card>
    </div>
  );
}
