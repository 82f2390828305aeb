// The family's people, parents first, with their roles and rights and the
// ways to their access page, their editor and their deletion.
import { KeyRound, Pencil, Plus, Trash2 } from "lucide-react";
import { Link } from "react-router";
import { useUsers } from "../../auth/authQueries";
import type { User } from "../../contract";
import { useSessionStore } from "../../session/sessionStore";
import { Card } from "../../ui/Card";
import { LoadError } from "../../ui/LoadError";
import { useShownError } from "../../ui/useFailure";
import { ParentBackLink } from "../parent/ParentBackLink";
import { ParentPage } from "../parent/ParentPage";
import { useDeletePerson } from "./peopleMutations";
import { adminCount, deleteLocked, isAdmin, rightsLine, sortPeople } from "./peopleList";
import { PersonAvatar } from "./PersonAvatar";
import { useSessionRights } from "./sessionRights";

const ICON_BUTTON =
  "inline-flex size-12 items-center justify-center rounded-xl bg-slate-100 text-slate-700 hover:bg-slate-200 disabled:cursor-not-allowed disabled:opacity-40";

interface PersonCardProps {
  user: User;
  mayEdit: boolean;
  mayDelete: boolean;
  deleteDisabled: boolean;
  onDelete(): void;
}

function PersonCard({ user, mayEdit, mayDelete, deleteDisabled, onDelete }: PersonCardProps) {
  return (
    <Card data-testid={`person-row-${user.id}`} className="flex items-center gap-4 p-4">
      <PersonAvatar user={user} />
      <div className="flex min-w-0 flex-1 flex-col gap-1">
        <div className="flex flex-wrap items-center gap-2">
          <span className="text-lg font-bold">{user.displayName}</span>
          <span className="rounded-full bg-slate-100 px-3 py-0.5 text-sm font-semibold text-slate-700">
            {user.role === "PARENT" ? "Elternteil" : "Kind"}
          </span>
          {isAdmin(user) && (
            <span className="rounded-full bg-amber-100 px-3 py-0.5 text-sm font-semibold text-amber-800">Admin</span>
          )}
        </div>
        <p className="text-sm break-words text-slate-600">{rightsLine(user.permissions)}</p>
      </div>
      <div className="flex shrink-0 gap-2">
        <Link
          to={`/parent/profiles/${encodeURIComponent(user.id)}/access`}
          data-testid={`person-access-${user.id}`}
          aria-label="Identifikation verwalten"
          title="Identifikation verwalten"
          className={ICON_BUTTON}
        >
          <KeyRound aria-hidden="true" className="size-5" />
        </Link>
        {mayEdit && (
          <Link
            to={`/parents/people/${encodeURIComponent(user.id)}/edit`}
            data-testid={`person-edit-${user.id}`}
            aria-label="Person bearbeiten"
            title="Person bearbeiten"
            className={ICON_BUTTON}
          >
            <Pencil aria-hidden="true" className="size-5" />
          </Link>
        )}
        {mayDelete && (
          <button
            type="button"
            data-testid={`person-delete-${user.id}`}
            aria-label="Person löschen"
            title="Person löschen"
            disabled={deleteDisabled}
            onClick={onDelete}
            className={ICON_BUTTON}
          >
            <Trash2 aria-hidden="true" className="size-5" />
          </button>
        )}
      </div>
    </Card>
  );
}

export function PeopleListPage() {
  const token = useSessionStore((state) => state.sessionToken);
  const users = useUsers(token);
  const rights = useSessionRights();
  const deletion = useDeletePerson();
  const deletionError = useShownError(deletion.error, { fallback: "Person konnte nicht gelöscht werden." });
  const people = sortPeople(users.data ?? []);
  const admins = adminCount(users.data ?? []);
  const mayManage = rights.hasPermission("admin.users.manage");
  const mayDelete = rights.hasPermission("admin.users.delete");

  return (
    <ParentPage>
      <header className="flex flex-wrap items-end justify-between gap-4">
        <div className="flex flex-col gap-2">
          <ParentBackLink to="/parents" />
          <p className="text-sm font-semibold tracking-wide text-slate-500 uppercase">Accounts</p>
          <h1 className="text-3xl font-bold">Personenverwaltung</h1>
        </div>
        {mayManage && (
          <Link
            to="/parents/people/new"
            data-testid="people-new-button"
            className="inline-flex min-h-14 items-center gap-2 rounded-xl bg-slate-900 px-5 font-semibold text-white hover:bg-slate-800"
          >
            <Plus aria-hidden="true" className="size-5" />
            Neu anlegen
          </Link>
        )}
      </header>
      {users.isError && people.length === 0 ? (
        <LoadError lead="Personen konnten nicht geladen werden." error={users.error} testId="people-load-error" />
      ) : people.length === 0 ? (
        <p className="text-slate-600">Keine Personen.</p>
      ) : (
        <div className="flex flex-col gap-3">
          {people.map((user) => (
            <PersonCard
              key={user.id}
              user={user}
              mayEdit={mayManage}
              mayDelete={mayDelete}
              deleteDisabled={deleteLocked(user, admins) || deletion.isPendingFor(user.id)}
              onDelete={() => deletion.mutate(user.id)}
            />
          ))}
        </div>
      )}
      {deletionError && (
        <p role="alert" data-testid="people-delete-error" className="font-semibold text-red-600">
          {deletionError}
        </p>
      )}
    </ParentPage>
  );
}
