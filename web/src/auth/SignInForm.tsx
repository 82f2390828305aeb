import { useMemo, useState, type FormEvent, type ReactNode } from "react";
import type { PinLoginInput, Profile } from "../contract";
import { useGuardedMutation } from "../lib/useGuardedMutation";
import { currentCoreClient } from "../runtime/runtimeValues";
import { useSessionStore } from "../session/sessionStore";
import { Button } from "../ui/Button";
import { AccountTiles } from "./AccountTiles";
import { usePinConfigured, useProfiles } from "./authQueries";
import { PasskeyPanel } from "./PasskeyPanel";
import { PIN_MAX_DIGITS, PinKeypad } from "./PinKeypad";
import { usePasskeyCeremony } from "./usePasskeyCeremony";

export const PIN_MIN_DIGITS = 4;

/** The target person first, the others in the core's order. */
export function orderAccounts(profiles: readonly Profile[], targetUserId: string | undefined): Profile[] {
  const target = profiles.filter((profile) => profile.id === targetUserId);
  return [...target, ...profiles.filter((profile) => profile.id !== targetUserId)];
}

/** The target person, else the first parent, else the first account. */
export function preselectedAccount(accounts: readonly Profile[], targetUserId: string | undefined): Profile | undefined {
  return (
    accounts.find((account) => account.id === targetUserId) ??
    accounts.find((account) => account.role === "PARENT") ??
    accounts[0]
  );
}

type PinError = "wrong" | "failure" | null;

export interface SignInFormProps {
  targetUserId?: string;
  onAuthenticated(): void;
  footer?: ReactNode;
}

export function SignInForm({ targetUserId, onAuthenticated, footer }: SignInFormProps) {
  const profiles = useProfiles({ refetchOnMount: "always" });
  const accounts = useMemo(() => orderAccounts(profiles.data ?? [], targetUserId), [profiles.data, targetUserId]);
  const [chosenId, setChosenId] = useState<string | null>(null);
  const selected = accounts.find((account) => account.id === chosenId) ?? preselectedAccount(accounts, targetUserId);
  const [pin, setPin] = useState("");
  const [pinError, setPinError] = useState<PinError>(null);
  const passkey = usePasskeyCeremony(onAuthenticated);
  const login = useGuardedMutation({ mutationFn: (input: PinLoginInput) => currentCoreClient().loginAccount(input) });

  // A parent always signs in with a PIN; a child only when one has been set.
  const isChild = selected !== undefined && selected.role !== "PARENT";
  const childPin = usePinConfigured(selected?.id, isChild);
  const needsPin = selected?.role === "PARENT" || (isChild && childPin.data === true);
  const canSubmit = selected !== undefined && !login.isPending && (!needsPin || pin.length >= PIN_MIN_DIGITS);

  const choose = (account: Profile) => {
    setChosenId(account.id);
    setPinError(null);
    if (account.role !== "PARENT") setPin("");
  };

  const submit = (event: FormEvent) => {
    event.preventDefault();
    if (!canSubmit || !selected) return;
    login.mutate(pin === "" ? { userId: selected.id } : { userId: selected.id, pin }, {
      onSuccess: (reply) => {
        // The core reports a wrong PIN as a success reply without a session.
        if (!reply.authenticated || !reply.sessionToken) {
          setPinError("wrong");
          setPin("");
          return;
        }
        setPinError(null);
        useSessionStore.getState().setSession(reply.sessionToken, reply.userId ?? selected.id, reply.scope);
        onAuthenticated();
      },
      onError: () => setPinError("failure"),
    });
  };

  return (
    <form onSubmit={submit} className="flex flex-col gap-4">
      {accounts.some((account) => account.role === "PARENT") && <PasskeyPanel ceremony={passkey} />}
      <div className="flex items-center gap-3 text-sm text-slate-500">
        <span className="h-px flex-1 bg-slate-200" />
        oder PIN verwenden
        <span className="h-px flex-1 bg-slate-200" />
      </div>
      <AccountTiles
        accounts={accounts}
        selectedId={selected?.id ?? null}
        ownerId={targetUserId}
        onSelect={choose}
      />
      {selected && !needsPin && !childPin.isLoading && (
        <p className="text-sm text-slate-600">{`Für ${selected.displayName} ist keine PIN nötig – einfach anmelden.`}</p>
      )}
      <PinKeypad
        value={pin}
        onDigit={(digit) => {
          setPinError(null);
          setPin((current) => (current.length < PIN_MAX_DIGITS ? current + digit : current));
        }}
        onClear={() => setPin("")}
      />
      <Button type="submit" data-testid="parent-unlock-button" disabled={!canSubmit}>
        Entsperren
      </Button>
      {pinError === "wrong" && (
        <p role="alert" data-testid="parent-pin-error" className="text-sm font-semibold text-red-600">
          PIN falsch.
        </p>
      )}
      {pinError === "failure" && (
        <p role="alert" data-testid="parent-login-error" className="text-sm font-semibold text-red-600">
          Anmeldung fehlgeschlagen. Bitte erneut versuchen.
        </p>
      )}
      {footer}
    </form>
  );
}
