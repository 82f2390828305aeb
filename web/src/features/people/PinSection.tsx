// The PIN of one person: whether one is set, a new one, and its removal.
// Shared by the person editor and the profile page; the caller saves.
import { CircleAlert, CircleCheck, KeyRound, Trash2 } from "lucide-react";
import { useId } from "react";
import { Button } from "../../ui/Button";
import { isPinText } from "./personForm";

export interface PinSectionProps {
  pinConfigured: boolean;
  pin: string;
  onPinChange(pin: string): void;
  onSave(): void;
  onRemove(): void;
  disabled?: boolean;
  removeDisabled?: boolean;
  error?: string | null;
  success?: string | null;
}

export function PinSection({
  pinConfigured,
  pin,
  onPinChange,
  onSave,
  onRemove,
  disabled = false,
  removeDisabled = false,
  error,
  success,
}: PinSectionProps) {
  const headingId = useId();
  const inputId = useId();
  return (
    <section aria-labelledby={headingId} className="flex flex-col gap-3">
      <h3 id={headingId} className="text-lg font-bold">
        PIN
      </h3>
      <p className="text-slate-600">
        {pinConfigured ? "Für dieses Profil ist eine PIN eingerichtet." : "Dieses Profil hat noch keine PIN."}
      </p>
      <label htmlFor={inputId} className="font-semibold">
        Neue PIN
      </label>
      <input
        id={inputId}
        type="password"
        inputMode="numeric"
        autoComplete="new-password"
        data-testid="profile-pin-input"
        value={pin}
        onChange={(event) => onPinChange(event.target.value)}
        className="min-h-12 max-w-xs rounded-xl border border-slate-300 px-4"
      />
      <p className="text-sm text-slate-500">4 bis 8 Ziffern.</p>
      <div className="flex flex-wrap gap-3">
        <Button data-testid="profile-pin-save-button" disabled={disabled || !isPinText(pin)} onClick={onSave}>
          <KeyRound aria-hidden="true" className="size-5" />
          PIN ändern
        </Button>
        <Button
          variant="secondary"
          data-testid="profile-pin-remove-button"
          disabled={disabled || removeDisabled || !pinConfigured}
          onClick={onRemove}
        >
          <Trash2 aria-hidden="true" className="size-5" />
          PIN entfernen
        </Button>
      </div>
      {success && (
        <p role="status" className="flex items-center gap-2 font-semibold text-green-700">
          <CircleCheck aria-hidden="true" className="size-5" />
          {success}
        </p>
      )}
      {error && (
        <p role="alert" className="flex items-center gap-2 font-semibold text-red-600">
          <CircleAlert aria-hidden="true" className="size-5" />
          {error}
        </p>
      )}
    </section>
  );
}
