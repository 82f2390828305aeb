// The parent area's timetable overview: active and inactive plans, and the
// start of a new plan, empty or by CSV import.
import { useQueryClient } from "@tanstack/react-query";
import { Copy, Pencil, RotateCcw, Trash2, Upload } from "lucide-react";
import { useState, type ReactNode } from "react";
import { Link, useNavigate } from "react-router";
import { goneCountsAsDone } from "../../api/alreadyGone";
import { queryKeys } from "../../api/queryKeys";
import type { Profile, TimetableSummary } from "../../contract";
import { useGuardedMutation } from "../../lib/useGuardedMutation";
import { currentCoreClient } from "../../runtime/runtimeValues";
import { useSessionStore } from "../../session/sessionStore";
import { Button } from "../../ui/Button";
import { Card } from "../../ui/Card";
import { cn } from "../../ui/cn";
import { cardAction } from "../../ui/cardAction";
import { ConfirmDialog } from "../../ui/ConfirmDialog";
import { ParentBackLink } from "../parent/ParentBackLink";
import { ParentPage } from "../parent/ParentPage";
import { ParentSignInRedirect } from "../parent/ParentSignInRedirect";
import { useAdminTimetables } from "./timetableQueries";
import { CREATE_DRAFT_KEY, IMPORT_SETUP_KEY, localDateText, storeRecord, tomorrow, type TimetableCreateDraft, type TimetableImportSetup } from "./timetableRecords";
import { timetableStatusLabel } from "./timetableRows";
import { DateField } from "../../ui/DateTimeFields";
import { parseDateText } from "../../lib/dateTimeText";
import { planNameProblem } from "./planName";

const fieldClass = "rounded-xl border border-slate-300 bg-white px-3 py-2";

export function TimetableListPage() {
  const token = useSessionStore((state) => state.sessionToken);
  const navigate = useNavigate();
  const queryClient = useQueryClient();
  const today = localDateText(new Date());
  const { profiles, plans } = useAdminTimetables(today);
  const people = profiles.data ?? [];
  const [chosenId, setChosenId] = useState("");
  const [name, setName] = useState("Schule");
  const [validFrom, setValidFrom] = useState(today);
  const [pendingDelete, setPendingDelete] = useState<TimetableSummary | null>(null);
  const chosen: Profile | undefined = people.find((person) => person.id === chosenId) ?? people[0];
  const nameProblem = planNameProblem(name, "Stundenplan Anzeigename");
  const canStart = Boolean(chosen) && name.trim() !== "" && nameProblem === null && validFrom !== "" && parseDateText(validFrom) === validFrom;
  const refresh = () => queryClient.invalidateQueries({ queryKey: queryKeys.timetablesRoot() });
  const remove = useGuardedMutation({
    mutationFn: (id: string) => goneCountsAsDone(currentCoreClient().deleteTimetable(id, token ?? "")),
    itemKey: (id) => id,
    onSettled: refresh,
  });
  const reactivate = useGuardedMutation({
    mutationFn: (id: string) => currentCoreClient().updateTimetable(id, { active: true }, token ?? ""),
    itemKey: (id) => id,
    onSettled: refresh,
  });

  if (!token) return <ParentSignInRedirect />;

  const startCreate = () => {
    if (!chosen || !canStart) return;
    const draft: TimetableCreateDraft = { kind: "timetable-create-draft", personId: chosen.id, personName: chosen.displayName, name: name.trim(), validFrom };
    storeRecord(CREATE_DRAFT_KEY, draft);
    navigate("/parent/timetables/new", { state: draft });
  };
  const startImport = (setup: TimetableImportSetup) => {
    storeRecord(IMPORT_SETUP_KEY, setup);
    navigate("/parent/timetables/import", { state: setup });
  };
  const sorted = [...(plans.data ?? [])].sort(
    (a, b) => Number(b.timetable.active) - Number(a.timetable.active) || a.personName.localeCompare(b.personName),
  );
  const active = sorted.filter((plan) => plan.timetable.active);
  const inactive = sorted.filter((plan) => !plan.timetable.active);
  const card = (plan: TimetableSummary) => (
    <PlanCard
      key={plan.timetable.id}
      plan={plan}
      onEdit={() => navigate(`/parent/timetables/${encodeURIComponent(plan.timetable.id)}`)}
      onCopy={() => navigate(`/parent/timetables/${encodeURIComponent(plan.timetable.id)}?mode=copy`)}
      onImportVersion={() =>
        startImport({
          kind: "timetable-import-setup",
          personId: plan.timetable.personId,
          personName: plan.personName,
          name: plan.timetable.name,
          validFrom: tomorrow(new Date()),
          timetableId: plan.timetable.id,
          targetLabel: "bestehend",
        })
      }
      onReactivate={() => reactivate.mutate(plan.timetable.id)}
      reactivating={reactivate.isPendingFor(plan.timetable.id)}
      onDelete={() => setPendingDelete(plan)}
      deleting={remove.isPendingFor(plan.timetable.id)}
    />
  );
  return (
    <ParentPage>
      <ParentBackLink to="/parents" />
      <h1 className="text-3xl font-bold">Stundenpläne</h1>
      <Card className="flex flex-col gap-4">
        <h2 className="text-lg font-bold">Neu</h2>
        <div className="grid gap-3 md:grid-cols-3">
          <label className="flex flex-col gap-1 text-sm font-semibold">
            Zugewiesene Person
            <select className={fieldClass} value={chosen?.id ?? ""} onChange={(event) => setChosenId(event.target.value)}>
              {people.map((person) => (
                <option key={person.id} value={person.id}>
                  {person.displayName}
                </option>
              ))}
            </select>
          </label>
          <label className="flex flex-col gap-1 text-sm font-semibold">
            Stundenplan Anzeigename
            <input className={fieldClass} value={name} onChange={(event) => setName(event.target.value)} />
            {nameProblem && (
              <span role="alert" data-testid="timetable-name-error" className="font-medium text-red-600">
                {nameProblem}
              </span>
            )}
          </label>
          <label className="flex flex-col gap-1 text-sm font-semibold">
            Gültig ab
            <DateField className={fieldClass} value={validFrom} onChange={setValidFrom} />
          </label>
        </div>
        <div className="flex flex-wrap gap-3">
          <Button data-testid="timetable-create-button" disabled={!canStart} onClick={startCreate}>
            Erstellen
          </Button>
          <Button
            variant="secondary"
            data-testid="timetable-import-button"
            disabled={!canStart}
            onClick={() =>
              chosen &&
              startImport({
                kind: "timetable-import-setup",
                personId: chosen.id,
                personName: chosen.displayName,
                name: name.trim(),
                validFrom,
                targetLabel: "neu",
              })
            }
          >
            <Upload aria-hidden="true" className="size-4" />
            Import
          </Button>
        </div>
      </Card>
      {plans.isSuccess && (
        <>
          <div className="grid gap-4 md:grid-cols-2">{active.map(card)}</div>
          {inactive.length > 0 && (
            <>
              <hr className="border-slate-200" />
              <h2 data-testid="timetable-inactive-heading" className="text-xl font-bold text-slate-600">
                Inaktive Stundenpläne
              </h2>
              <div className="grid gap-4 md:grid-cols-2">{inactive.map(card)}</div>
            </>
          )}
        </>
      )}
      <ConfirmDialog
        isOpen={pendingDelete !== null}
        variant="danger"
        title="Stundenplan löschen?"
        message={`„${pendingDelete?.timetable.name ?? ""}“ wird inklusive aller Versionen aus dem Alltag entfernt. Der Plan bleibt erhalten und kann wieder aktiviert werden.`}
        confirmLabel="Löschen"
        onCancel={() => setPendingDelete(null)}
        onConfirm={() => {
          if (pendingDelete) remove.mutate(pendingDelete.timetable.id);
          setPendingDelete(null);
        }}
      />
    </ParentPage>
  );
}

interface PlanCardProps {
  plan: TimetableSummary;
  onEdit(): void;
  onCopy(): void;
  onImportVersion(): void;
  onReactivate(): void;
  reactivating: boolean;
  onDelete(): void;
  deleting: boolean;
}

function IconButton({ label, tooltip, testId, onClick, disabled, danger, children }: { label: string; tooltip: string; testId: string; onClick(): void; disabled?: boolean; danger?: boolean; children: ReactNode }) {
  return (
    <button
      type="button"
      aria-label={label}
      title={tooltip}
      data-testid={testId}
      disabled={disabled}
      // The card is a link; its buttons must not follow it.
      {...cardAction(onClick)}
      className={cn("flex size-11 items-center justify-center rounded-xl bg-slate-100 hover:bg-slate-200 disabled:opacity-50", danger ? "text-red-600" : "text-slate-700")}
    >
      {children}
    </button>
  );
}

function PlanCard({ plan, onEdit, onCopy, onImportVersion, onReactivate, reactivating, onDelete, deleting }: PlanCardProps) {
  const { timetable } = plan;
  const id = timetable.id;
  return (
    <Link
      to={`/parent/timetables/${encodeURIComponent(id)}`}
      data-testid={`timetable-card-${id}`}
      className={cn("flex flex-col gap-3 rounded-3xl border border-slate-200 bg-white p-5 shadow-sm hover:border-slate-300", !timetable.active && "opacity-60")}
    >
      <div className="flex items-start justify-between gap-3">
        <div>
          <p className="text-sm font-semibold text-slate-500">{plan.personName}</p>
          <p className="text-lg font-bold">{timetable.name}</p>
        </div>
        <span data-testid={`timetable-status-${id}`} className="rounded-full bg-slate-100 px-3 py-1 text-sm font-semibold">
          {timetableStatusLabel(plan.status)}
        </span>
      </div>
      <p className="text-sm text-slate-600">
        {plan.currentVersion ? `seit ${plan.currentVersion.validFrom}` : "keine aktuelle Version"}
        {plan.nextVersion && <span className="ml-3">{`geplant ab ${plan.nextVersion.validFrom}`}</span>}
      </p>
      <div className="flex flex-wrap gap-2">
        <IconButton label="Stundenplan bearbeiten" tooltip="Bearbeiten" testId={`timetable-edit-${id}`} onClick={onEdit}>
          <Pencil aria-hidden="true" className="size-5" />
        </IconButton>
        <IconButton label="Stundenplan kopieren" tooltip="Kopieren" testId={`timetable-copy-${id}`} onClick={onCopy}>
          <Copy aria-hidden="true" className="size-5" />
        </IconButton>
        <IconButton label="Stundenplan als neue Version importieren" tooltip="CSV in diesen Plan importieren" testId={`timetable-import-version-${id}`} onClick={onImportVersion}>
          <Upload aria-hidden="true" className="size-5" />
        </IconButton>
        {!timetable.active && (
          <IconButton label="Stundenplan wieder aktivieren" tooltip="Wieder aktivieren" testId={`timetable-reactivate-${id}`} onClick={onReactivate} disabled={reactivating}>
            <RotateCcw aria-hidden="true" className="size-5" />
          </IconButton>
        )}
        <IconButton label="Stundenplan löschen" tooltip="Löschen" testId={`timetable-delete-${id}`} onClick={onDelete} disabled={deleting} danger>
          <Trash2 aria-hidden="true" className="size-5" />
        </IconButton>
      </div>
    </Link>
  );
}
