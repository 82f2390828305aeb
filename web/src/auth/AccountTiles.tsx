import type { Profile } from "../contract";
import { cn } from "../ui/cn";

export interface AccountTilesProps {
  accounts: readonly Profile[];
  selectedId: string | null;
  ownerId: string | undefined;
  onSelect(account: Profile): void;
}

export function AccountTiles({ accounts, selectedId, ownerId, onSelect }: AccountTilesProps) {
  if (accounts.length === 0) return <p className="text-slate-600">Noch kein Account vorhanden.</p>;
  return (
    <div role="radiogroup" aria-label="Account auswählen" className="grid grid-cols-2 gap-2 sm:grid-cols-3">
      {accounts.map((account) => {
        const selected = account.id === selectedId;
        const owner = account.id === ownerId;
        return (
          <button
            key={account.id}
            type="button"
            role="radio"
            aria-checked={selected}
            data-testid={`auth-account-tile-${account.id}`}
            data-selected={String(selected)}
            data-dashboard-owner={String(owner)}
            onClick={() => onSelect(account)}
            className={cn(
              "flex min-h-14 flex-col items-start rounded-xl border px-4 py-2 text-left",
              selected ? "border-emerald-500 bg-emerald-50" : "border-slate-200 bg-white",
            )}
          >
            <span className="font-semibold">{account.displayName}</span>
            <span className="text-sm text-slate-500">{account.role === "PARENT" ? "Elternteil" : "Kind"}</span>
            {selected && (
              <span className="sr-only" data-testid="auth-account-tile-selected">
                Ausgewählt
              </span>
            )}
            {owner && (
              <span className="text-xs text-slate-500" data-testid="auth-account-tile-owner">
                Dashboard-Besitzer:in
              </span>
            )}
          </button>
        );
      })}
    </div>
  );
}
