import { Plus } from "lucide-react";
import { useState } from "react";
import { Link } from "react-router";
import { useUsers } from "../../auth/authQueries";
import { useSessionStore } from "../../session/sessionStore";
import { ParentPage } from "../parent/ParentPage";
import { ParentPageHeader } from "../parent/ParentPageHeader";
import { Card } from "../../ui/Card";
import { LoadError } from "../../ui/LoadError";
import { RoutineRow } from "./RoutineRow";
import { visibleTemplates } from "./routineList";
import { useDeleteRoutineTemplate, useRoutineTemplates } from "./routineQueries";

export function RoutineListPage() {
  const token = useSessionStore((state) => state.sessionToken);
  const users = useUsers(token).data ?? [];
  const templatesQuery = useRoutineTemplates();
  const templates = templatesQuery.data ?? [];
  const remove = useDeleteRoutineTemplate();
  const [personId, setPersonId] = useState("");
  const shown = visibleTemplates(templates, users, personId || null);

  return (
    <ParentPage>
      <ParentPageHeader
        backTo="/parents"
        eyebrow="Vorlagen"
        title="Routinen"
        action={
          <Link
            to="/parents/routines/new"
            data-testid="routines-new-button"
            className="inline-flex min-h-14 items-center gap-2 rounded-xl bg-slate-900 px-5 font-semibold text-white hover:bg-slate-800"
          >
            <Plus aria-hidden="true" className="size-5" />
            Neue Routine
          </Link>
        }
      />
      <Card>
        <label className="flex max-w-sm flex-col gap-1 font-semibold text-slate-700">
          Nach Person filtern
          <select
            value={personId}
            onChange={(event) => setPersonId(event.target.value)}
            className="min-h-12 rounded-xl border border-slate-300 bg-white px-3 text-base"
          >
            <option value="">Alle Personen</option>
            {users.map((user) => (
              <option key={user.id} value={user.id}>
                {user.displayName}
              </option>
            ))}
          </select>
        </label>
      </Card>
      {templatesQuery.isError ? (
        <LoadError lead="Routinen konnten nicht geladen werden." error={templatesQuery.error} testId="routines-load-error" />
      ) : shown.length === 0 ? (
        <p className="text-slate-500">Keine Routinen.</p>
      ) : (
        <ul className="flex flex-col gap-3">
          {shown.map((template) => (
            // A failed deletion is not reported: the list simply keeps the routine.
            <RoutineRow key={template.id} template={template} users={users} onDelete={(id) => remove.mutate(id)} />
          ))}
        </ul>
      )}
    </ParentPage>
  );
}
