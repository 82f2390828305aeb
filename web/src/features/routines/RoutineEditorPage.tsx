import { useState } from "react";
import { Link, useLocation, useNavigate, useParams } from "react-router";
import { useUsers } from "../../auth/authQueries";
import type { RoutineTemplate } from "../../contract";
import { useSessionStore } from "../../session/sessionStore";
import { ParentPage } from "../parent/ParentPage";
import { ParentPageHeader } from "../parent/ParentPageHeader";
import { FormError } from "../../ui/FormError";
import { useFailure } from "../../ui/useFailure";
import { AssigneeToggles, toggleId } from "../../ui/AssigneeToggles";
import { Button } from "../../ui/Button";
import { Card } from "../../ui/Card";
import { LoadedRecord } from "../../ui/LoadedRecord";
import { cn } from "../../ui/cn";
import { RoutineSchedule } from "./RoutineSchedule";
import { RoutineSteps } from "./RoutineSteps";
import { copiedRoutineForm, newRoutineForm, ROUTINE_FIELDS, routineBody, routineFormError, routineFormOf, type RoutineForm } from "./routineForm";
import { useRoutineTemplate, useSaveRoutineTemplate } from "./routineQueries";

const fieldClass = "min-h-12 w-full rounded-xl border border-slate-300 bg-white px-3 text-base";
const checkboxLabel = "flex min-h-12 items-center gap-3 font-semibold text-slate-700";

export function RoutineEditorPage() {
  const { routineId } = useParams();
  const existing = useRoutineTemplate(routineId);
  return (
    <ParentPage wide={false} className="max-w-3xl">
      <ParentPageHeader backTo="/parents/routines" eyebrow="Vorlagen" title={routineId ? "Routine bearbeiten" : "Neue Routine"} />
      {routineId ? (
        <LoadedRecord read={existing} loading="Routine wird geladen…" failed="Routine konnte nicht geladen werden.">
          {(template) => <RoutineEditorForm key={template.id} template={template} />}
        </LoadedRecord>
      ) : (
        <RoutineEditorForm template={null} />
      )}
    </ParentPage>
  );
}

/** The form of a stored template, filled from it once (a refetch never overwrites typing), or of a new one. */
function RoutineEditorForm({ template }: { template: RoutineTemplate | null }) {
  const location = useLocation();
  const navigate = useNavigate();
  const token = useSessionStore((state) => state.sessionToken);
  const users = useUsers(token).data ?? [];
  const save = useSaveRoutineTemplate(template?.id);

  const [draft, setDraft] = useState<RoutineForm>(() =>
    template ? routineFormOf(template) : copiedRoutineForm(location.state) || newRoutineForm(),
  );
  const formError = useFailure(draft, { fallback: "Routine ungültig", fields: ROUTINE_FIELDS });
  const update = (patch: Partial<RoutineForm>) => setDraft((current) => ({ ...current, ...patch }));

  const onSave = () => {
    if (save.isPending) return;
    const problem = routineFormError(draft);
    if (problem) {
      formError.fail(problem);
      return;
    }
    save.mutate(routineBody(draft), {
      onSuccess: () => {
        formError.clear();
        navigate("/parents/routines");
      },
      onError: formError.fail,
    });
  };

  return (
    <Card className="flex flex-col gap-5">
      <section className="flex flex-col gap-4" aria-label="Vorlage">
        <div className="flex items-center justify-between">
          <h2 className="text-lg font-semibold text-slate-700">Vorlage</h2>
          <label className={checkboxLabel}>
            <input type="checkbox" className="size-6" checked={draft.active} onChange={(event) => update({ active: event.target.checked })} />
            Aktiv
          </label>
        </div>
        <label className="flex flex-col gap-1 font-semibold text-slate-700">
          Name
          <input
            data-testid="routine-title-input"
            aria-label="Routine Titel"
            value={draft.title}
            onChange={(event) => update({ title: event.target.value })}
            className={fieldClass}
          />
        </label>
        <label className={checkboxLabel}>
          <input
            type="checkbox"
            className="size-6"
            checked={draft.verificationRequired}
            onChange={(event) => update({ verificationRequired: event.target.checked })}
          />
          Bestätigung nötig
        </label>
        <label className="flex flex-col gap-1 font-semibold text-slate-700">
          Beschreibung
          <textarea rows={2} value={draft.description} onChange={(event) => update({ description: event.target.value })} className={cn(fieldClass, "py-2")} />
        </label>
      </section>
      <fieldset className="flex flex-col gap-2">
        <legend className="mb-2 text-lg font-semibold text-slate-700">Personen</legend>
        <AssigneeToggles
          users={users}
          selected={draft.assigneeIds}
          onToggle={(id) => setDraft((current) => ({ ...current, assigneeIds: toggleId(current.assigneeIds, id) }))}
        />
      </fieldset>
      <RoutineSchedule draft={draft} update={update} />
      <RoutineSteps steps={draft.steps} onChange={(steps) => update({ steps })} />
      <FormError message={formError.text} testId="routine-form-error" />
      <div className="flex justify-end gap-3">
        <Link
          to="/parents/routines"
          className="inline-flex min-h-14 items-center rounded-xl bg-slate-200 px-5 font-semibold text-slate-900 hover:bg-slate-300"
        >
          Abbrechen
        </Link>
        <Button data-testid="routine-save-button" disabled={users.length === 0 || save.isPending} onClick={onSave}>
          Speichern
        </Button>
      </div>
    </Card>
  );
}
