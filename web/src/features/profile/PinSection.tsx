// The person's PIN: write-only, never filled from stored data.
import { KeyRound, Trash2 } from "lucide-react";
import { Button } from "../../ui/Button";

export interface PinSectionProps {
  pinConfigured: boolean;
  pin: string;
  onPinChange(pin: string): void;
  onChange(): void;
  onRemove(): void;
  busy: boolean;
  removeDisabled: boolean;
  error: string | null;
  success: string | null;
}

export function PinSection({ pinConfigured, pin, onPinChange, onChange, onRemove, busy, removeDisabled, error, success }: PinSectionProps) {
  return (
    <section aria-label="PIN" className="flex flex-col gap-3 rounded-2xl border border-slate-200 bg-slate-50 p-4 text-slate-900">
      <h3 className="font-semibold">PIN</h3>
      <p className="text-sm text-slate-600">
        {pinConfigured ? "Für dieses Profil ist eine PIN eingerichtet." : "Dieses Profil hat noch keine PIN."}
      </p>
      <label className="flex flex-col gap-1 text-sm font-semibold">
        Neue PIN
        <input
          data-testid="profile-pin-input"
          type="password"
          inputMode="numeric"
          autoComplete="off"
          value={pin}
          onChange={(event) => onPinChange(event.target.value)}
          className="w-40 rounded-xl border border-slate-300 px-3 py-2 font-normal"
        />
        <span className="font-normal text-slate-500">4 bis 8 Ziffern.</span>
      </label>
      <div className="flex flex-wrap items-center gap-2">
        <Button data-testid="profile-pin-save-button" disabled={busy || !/^\d{4,8}$/.test(pin)} onClick={onChange}>
          <KeyRound aria-hidden="true" className="size-5" />
          PIN ändern
        </Button>
        <Button
          variant="secondary"
          data-testid="profile-pin-remove-button"
          disabled={busy || removeDisabled || !pinConfigured}
          onClick={onRemove}
        >
          <Trash2 aria-hidden="true" className="size-5" />
          PIN entfernen
        </Button>
      </div>
      {error && <p className="text-sm font-semibold text-red-700">{error}</p>}
      {success && <p className="text-sm font-semibold text-emerald-700">{success}</p>}
    </section>
  );
}
