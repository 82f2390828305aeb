// The passkeys of a parent: registration (only for the signed-in parent
// themself, since a passkey signs its holder in as that parent), renaming
// and revoking.
import { KeyRound, Pencil, Smartphone, Trash2 } from "lucide-react";
import { useId, useState, type FormEvent } from "react";
import type { Passkey } from "../../contract";
import { Button } from "../../ui/Button";
import { Card } from "../../ui/Card";
import { LoadedRecord } from "../../ui/LoadedRecord";
import { useFailure } from "../../ui/useFailure";
import { usePasskeyActions, usePasskeys } from "./accessQueries";
import { deviceText, passkeyDates, passkeyFailure, transportsText } from "./accessTexts";
import { usePasskeyRegistration, type RegistrationWay } from "./usePasskeyRegistration";

const NAME_MAX = 80;
const FIELD = "min-h-12 w-full rounded-xl border border-slate-300 px-4";
const ICON_BUTTON =
  "inline-flex size-12 items-center justify-center rounded-xl bg-slate-100 text-slate-700 hover:bg-slate-200 disabled:cursor-not-allowed disabled:opacity-40";

function RenameForm({ passkey, busy, onRename }: { passkey: Passkey; busy: boolean; onRename(label: string): void }) {
  const [label, setLabel] = useState(passkey.label);
  const id = useId();
  const submit = (event: FormEvent) => {
    event.preventDefault();
    if (!busy && label.trim() !== "") onRename(label);
  };
  return (
    <form onSubmit={submit} className="flex flex-wrap items-end gap-3">
      <div className="flex flex-1 flex-col gap-2">
        <label htmlFor={id} className="font-semibold">
          Name
        </label>
        <input id={id} maxLength={NAME_MAX} value={label} onChange={(event) => setLabel(event.target.value)} className={FIELD} />
      </div>
      <Button type="submit" disabled={busy || label.trim() === ""}>
        Speichern
      </Button>
    </form>
  );
}

interface PasskeyRowProps {
  passkey: Passkey;
  busy: boolean;
  renaming: boolean;
  onToggleRename(): void;
  onRename(label: string): void;
  onRevoke(): void;
}

function PasskeyRow({ passkey, busy, renaming, onToggleRename, onRename, onRevoke }: PasskeyRowProps) {
  return (
    <li data-testid={`passkey-row-${passkey.id}`} className="flex flex-col gap-3 rounded-2xl border border-slate-200 p-4">
      <div className="flex items-start justify-between gap-4">
        <div className="flex min-w-0 flex-col gap-1">
          <h3 className="font-bold break-words">{passkey.label}</h3>
          <p className="text-sm text-slate-600">{`${deviceText(passkey)} · ${transportsText(passkey.transports)}`}</p>
          <p className="text-sm text-slate-500">{passkeyDates(passkey)}</p>
        </div>
        <div className="flex shrink-0 gap-2">
          <button type="button" aria-label="Passkey umbenennen" disabled={busy} onClick={onToggleRename} className={ICON_BUTTON}>
            <Pencil aria-hidden="true" className="size-5" />
          </button>
          <button
            type="button"
            aria-label="Passkey entfernen"
            data-testid={`passkey-remove-${passkey.id}`}
            disabled={busy}
            onClick={onRevoke}
            className={ICON_BUTTON}
          >
            <Trash2 aria-hidden="true" className="size-5" />
          </button>
        </div>
      </div>
      {renaming && <RenameForm passkey={passkey} busy={busy} onRename={onRename} />}
    </li>
  );
}

function RegistrationForm({ busy, onRegister }: { busy: boolean; onRegister(way: RegistrationWay, name: string): void }) {
  const [name, setName] = useState("");
  const id = useId();
  return (
    <form
      onSubmit={(event) => {
        event.preventDefault();
        if (!busy) onRegister("other", name);
      }}
      className="flex flex-col gap-3"
    >
      <label htmlFor={id} className="font-semibold">
        Name
      </label>
      <input
        id={id}
        data-testid="passkey-name-input"
        maxLength={NAME_MAX}
        placeholder="Handy, Tablet oder Security Key"
        value={name}
        onChange={(event) => setName(event.target.value)}
        className={FIELD}
      />
      <div className="flex flex-wrap gap-3">
        <Button disabled={busy} onClick={() => onRegister("smartphone", name)}>
          <Smartphone aria-hidden="true" className="size-5" />
          Smartphone hinzufügen
        </Button>
        <Button type="submit" variant="secondary" data-testid="profile-passkey-other-button" disabled={busy}>
          <KeyRound aria-hidden="true" className="size-5" />
          Anderer Passkey
        </Button>
      </div>
      <p className="text-sm text-slate-500">QR-Code oder Handy-Auswahl kommt vom Browser.</p>
    </form>
  );
}

export function PasskeysCard({ userId, isSelf }: { userId: string; isSelf: boolean }) {
  const passkeys = usePasskeys(userId, true);
  const actions = usePasskeyActions(userId);
  const registration = usePasskeyRegistration(userId);
  // What the last step says: its progress or success, or its failure, which ends with the session.
  const [status, setStatus] = useState<string | null>(null);
  const failure = useFailure();
  const say = (text: string) => {
    failure.clear();
    setStatus(text);
  };
  const fail = (error: unknown) => {
    setStatus(null);
    failure.fail(passkeyFailure(error));
  };
  const shown = failure.text ?? status;
  const [renamingId, setRenamingId] = useState<string | null>(null);
  // A new registration form after each success empties the name.
  const [formRound, setFormRound] = useState(0);
  const rowBusy = actions.rename.isPending || actions.revoke.isPending;

  const register = (way: RegistrationWay, name: string) => {
    say(way === "smartphone" ? "Smartphone-Flow im Browser bestätigen." : "WebAuthn wartet.");
    registration.mutate(
      { way, name },
      {
        onSuccess: () => {
          setFormRound((round) => round + 1);
          say("Passkey gespeichert.");
          actions.refresh();
        },
        onError: fail,
      },
    );
  };

  return (
    <Card data-testid="passkeys-section" className="flex flex-col gap-4">
      <h2 className="flex items-center gap-2 text-xl font-bold">
        <KeyRound aria-hidden="true" className="size-6" />
        Passkeys
      </h2>
      {isSelf ? (
        <RegistrationForm key={formRound} busy={registration.isPending} onRegister={register} />
      ) : (
        <p className="text-slate-600">Neue Passkeys richtet die Person selbst ein, wenn sie angemeldet ist.</p>
      )}
      {shown && (
        <p role="status" data-testid="profile-passkey-status" className="font-semibold text-slate-700">
          {shown}
        </p>
      )}
      <LoadedRecord read={passkeys} loading="Lädt." failed="Passkeys konnten nicht geladen werden." testId="passkeys">
        {(list) =>
          list.length === 0 ? (
            <p className="text-slate-500">Keine Passkeys.</p>
          ) : (
            <ul className="flex flex-col gap-3">
              {list.map((passkey) => (
                <PasskeyRow
                  key={passkey.id}
                  passkey={passkey}
                  busy={rowBusy}
                  renaming={renamingId === passkey.id}
                  onToggleRename={() => setRenamingId((open) => (open === passkey.id ? null : passkey.id))}
                  onRename={(label) => {
                    setRenamingId(null);
                    actions.rename.mutate(
                      { passkeyId: passkey.id, label },
                      { onSuccess: () => say("Name gespeichert."), onError: fail },
                    );
                  }}
                  onRevoke={() =>
                    actions.revoke.mutate(passkey.id, {
                      onSuccess: () => say("Passkey entfernt."),
                      onError: fail,
                    })
                  }
                />
              ))}
            </ul>
          )
        }
      </LoadedRecord>
    </Card>
  );
}
