// Creating a person or changing one: name, role, rights, appearance and PIN.
// The draft is filled once per person and survives every refetch of the list,
// so a PIN change (which refreshes the list) keeps unsaved edits.
import type { UseQueryResult } from "@tanstack/react-query";
import { useId, useState, type FormEvent } from "react";
import { Link, useNavigate, useParams } from "react-router";
import { useUsers } from "../../auth/authQueries";
import type { PermissionKey, User, UserRole } from "../../contract";
import { useSessionStore } from "../../session/sessionStore";
import { Button } from "../../ui/Button";
import { Card } from "../../ui/Card";
import { LoadedRecord } from "../../ui/LoadedRecord";
import { useFailure } from "../../ui/useFailure";
import { ParentBackLink } from "../parent/ParentBackLink";
import { ParentPage } from "../parent/ParentPage";
import type { AppearanceValue } from "./appearance";
import { adminCount } from "./peopleList";
import { useCreatePerson, useSetPersonPin, useUpdatePerson } from "./peopleMutations";
import { PermissionChecklist } from "./PermissionChecklist";
import {
  createInput,
  draftFromUser,
  grantableKeys,
  newPersonDraft,
  updateInput,
  validatePerson,
  withPermission,
  withRole,
  type PersonDraft,
} from "./personForm";
import { PinSection } from "./PinSection";
import { PresentationEditor } from "./PresentationEditor";
import { useSessionRights } from "./sessionRights";

const FIELD = "min-h-12 w-full rounded-xl border border-slate-300 bg-white px-4";

function NewPersonPin({ role, pin, onChange }: { role: UserRole; pin: string; onChange(pin: string): void }) {
  const id = useId();
  return (
    <div className="flex flex-col gap-2">
      <label htmlFor={id} className="font-semibold">
        {role === "PARENT" ? "Eltern-PIN" : "Kinder-PIN"}
      </label>
      <input
        id={id}
        type="password"
        inputMode="numeric"
        autoComplete="new-password"
        data-testid="person-parent-pin-input"
        value={pin}
        onChange={(event) => onChange(event.target.value)}
        className={`${FIELD} max-w-xs`}
      />
      {role === "CHILD" && (
        <p className="text-sm text-slate-500">Optional. Ohne PIN meldet sich das Kind direkt an; mit PIN ist die eigene PIN nötig.</p>
      )}
    </div>
  );
}

export function PersonEditorPage() {
  const { userId } = useParams();
  const token = useSessionStore((state) => state.sessionToken);
  const users = useUsers(token);
  return (
    <ParentPage>
      <header className="flex flex-col gap-2">
        <ParentBackLink to="/parents/people" />
        <h1 className="text-3xl font-bold">{userId ? "Person bearbeiten" : "Neue Person"}</h1>
      </header>
      {userId ? (
        <LoadedRecord
          read={users}
          pick={(list) => list.find((user) => user.id === userId)}
          loading="Person wird geladen…"
          failed="Person konnte nicht geladen werden."
        >
          {(person) => <PersonForm key={person.id} person={person} users={users} />}
        </LoadedRecord>
      ) : (
        <PersonForm person={null} users={users} />
      )}
    </ParentPage>
  );
}

/**
 * The form of a stored person, filled from them once, or of a new one. The
 * list stays live: a PIN change refreshes it, and the draft stays as typed.
 */
function PersonForm({ person, users }: { person: User | null; users: UseQueryResult<User[]> }) {
  const editingId = person?.id ?? null;
  const navigate = useNavigate();
  const rights = useSessionRights();
  const grantable = grantableKeys(rights.keys);
  const editingSelf = editingId !== null && editingId === rights.userId;

  const [draft, setDraft] = useState<PersonDraft>(() => (person ? draftFromUser(person) : newPersonDraft(grantable)));
  const formFailure = useFailure(draft, { fallback: "Person ungültig" });
  const [pinText, setPinText] = useState("");
  const [pinSuccess, setPinSuccess] = useState<string | null>(null);
  // A failed PIN request is told in the PIN section and under the rights, until the PIN is typed again.
  const pinFailure = useFailure(pinText, { fallback: "PIN konnte nicht gespeichert werden" });
  const formError = pinFailure.text ?? formFailure.text;
  const nameId = useId();
  const roleId = useId();

  const create = useCreatePerson();
  const update = useUpdatePerson(editingId ?? "");
  const setPin = useSetPersonPin(editingId ?? "");
  const saving = create.isPending || update.isPending;

  const showAppearance = !editingId || (editingSelf ? rights.hasPermission("profile.manage") : rights.hasPermission("admin.users.manage"));
  const showAccess = !editingId || (editingSelf ? rights.hasPermission("profile.pin.change") : rights.hasPermission("admin"));
  const admins = adminCount(users.data ?? []);
  // The stored record decides: the last admin keeps "admin", while a box just ticked for somebody else can be unticked.
  const locked: PermissionKey[] = person?.permissions.includes("admin") && admins <= 1 ? ["admin"] : [];
  const change = (next: PersonDraft) => setDraft(next);

  const save = (event?: FormEvent) => {
    event?.preventDefault();
    if (saving) return;
    const problem = validatePerson(draft, users.data ?? [], editingId);
    if (problem) {
      formFailure.fail(problem);
      return;
    }
    const done = {
      onSuccess: () => {
        formFailure.clear();
        navigate("/parents/people");
      },
      onError: formFailure.fail,
    };
    if (editingId) update.mutate(updateInput(draft), done);
    else create.mutate(createInput(draft), done);
  };

  const savePin = (pin: string | null) =>
    setPin.mutate(pin, {
      onSuccess: () => {
        setPinText("");
        setPinSuccess(pin === null ? "PIN wurde entfernt." : "PIN wurde geändert.");
        pinFailure.clear();
        formFailure.clear();
      },
      onError: (error) => {
        setPinSuccess(null);
        pinFailure.fail(error);
      },
    });

  const access = !showAccess ? undefined : editingId ? (
    <PinSection
      pinConfigured={person?.pinConfigured ?? false}
      pin={pinText}
      onPinChange={(pin) => {
        setPinText(pin);
        setPinSuccess(null);
      }}
      onSave={() => savePin(pinText)}
      onRemove={() => savePin(null)}
      disabled={setPin.isPending}
      removeDisabled={draft.role === "PARENT"}
      error={pinFailure.text}
      success={pinSuccess}
    />
  ) : (
    <NewPersonPin role={draft.role} pin={draft.pin} onChange={(pin) => change({ ...draft, pin })} />
  );

  return (
    <form onSubmit={save} className="flex flex-col gap-6">
      <Card className="flex flex-col gap-6">
        <div className="grid grid-cols-1 gap-4 md:grid-cols-2">
          <div className="flex flex-col gap-2">
            <label htmlFor={nameId} className="font-semibold">
              Name
            </label>
            <input
              id={nameId}
              aria-label="Person Name"
              data-testid="person-name-input"
              value={draft.displayName}
              onChange={(event) => change({ ...draft, displayName: event.target.value })}
              className={FIELD}
            />
          </div>
          <div className="flex flex-col gap-2">
            <label htmlFor={roleId} className="font-semibold">
              Rolle
            </label>
            <select
              id={roleId}
              data-testid="person-role-select"
              value={draft.role}
              disabled={editingId !== null}
              onChange={(event) => change(withRole(draft, event.target.value as UserRole, grantable))}
              className={FIELD}
            >
              <option value="CHILD">Kind</option>
              <option value="PARENT">Elternteil</option>
            </select>
          </div>
        </div>
        <PermissionChecklist
          checked={draft.permissions}
          grantable={grantable}
          locked={locked}
          onToggle={(key, checked) => change(withPermission(draft, key, checked))}
        />
        {formError && (
          <p role="alert" data-testid="person-form-error" className="font-semibold text-red-600">
            {formError}
          </p>
        )}
        {users.isError && (
          <p role="alert" className="font-semibold text-red-600">
            Personen konnten nicht geladen werden.
          </p>
        )}
      </Card>
      {(showAppearance || access) && (
        <Card>
          <PresentationEditor
            displayName={draft.displayName}
            value={draft}
            onChange={(look: AppearanceValue) => change({ ...draft, ...look })}
            showPresentation={showAppearance}
            accessCredentials={access}
          />
        </Card>
      )}
      <footer className="flex justify-end gap-3">
        <Link
          to="/parents/people"
          className="inline-flex min-h-14 items-center rounded-xl bg-slate-200 px-5 font-semibold text-slate-900 hover:bg-slate-300"
        >
          Abbrechen
        </Link>
        <Button type="submit" data-testid="person-save-button" disabled={saving || users.isLoading}>
          Speichern
        </Button>
      </footer>
    </form>
  );
}
