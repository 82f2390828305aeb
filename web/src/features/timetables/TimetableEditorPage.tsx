// The parent area's timetable editor: a plan's current version, a new version
// copied from one of its versions, a new plan, or an import draft.
import { useQueryClient } from "@tanstack/react-query";
import { useMemo, useRef, useState } from "react";
import { useLocation, useNavigate, useParams, useSearchParams } from "react-router";
import { queryKeys } from "../../api/queryKeys";
import { useProfiles } from "../../auth/authQueries";
import type { SchoolWeekday, TimetableDetail, TimetableVersion } from "../../contract";
import { useInFlight } from "../../lib/inFlight";
import { currentCoreClient } from "../../runtime/runtimeValues";
import { useSessionStore } from "../../session/sessionStore";
import { useFailure } from "../../ui/useFailure";
import { Button } from "../../ui/Button";
import { Card } from "../../ui/Card";
import { ConfirmDialog } from "../../ui/ConfirmDialog";
import { RecordStatus } from "../../ui/LoadedRecord";
import { recordState } from "../../ui/recordState";
import { ParentBackLink } from "../parent/ParentBackLink";
import { ParentPage } from "../parent/ParentPage";
import { downloadText } from "./csvFiles";
import { editorSnapshot } from "./editorSnapshot";
import { saveErrorText, saveTimetable, type EditorMode, type SaveProgress } from "./editorSave";
import { planNameProblem } from "./planName";
import { DraftCellDialog, type OpenCellState } from "./TimetableCellDialog";
import { TimetableGrid } from "./TimetableGrid";
import { rowsTimeProblem } from "./timetableRows";
import { useTimetableDetail, useTimetableSuggestions } from "./timetableQueries";
import {
  changeRow,
  deleteRow,
  draftFromEntries,
  gridEntries,
  insertRow,
  openCell,
  type Draft,
} from "./timetableDraft";
import {
  CREATE_DRAFT_KEY,
  dayBefore,
  forgetDrafts,
  IMPORT_DRAFT_KEY,
  isCreateDraft,
  isImportDraft,
  localDateText,
  readRecord,
  type TimetableCreateDraft,
  type TimetableImportDraft,
} from "./timetableRecords";
import { newBaseline, type SyncBaseline } from "./versionSync";
import { DateField } from "../../ui/DateTimeFields";
import { parseDateText } from "../../lib/dateTimeText";

const fieldClass = "rounded-xl border border-slate-300 bg-white px-3 py-2";
const EMPTY_DRAFT: Draft = { rows: [], entries: [] };

/** The version in force today, else the first of the list. */
function currentVersionOf(detail: TimetableDetail | undefined, today: string): TimetableVersion | null {
  const versions = detail?.versions ?? [];
  return versions.find((version) => version.validFrom <= today && (version.validTo === null || version.validTo >= today)) ?? versions[0] ?? null;
}

function Field({ label, hint, children }: { label: string; hint: string; children: React.ReactNode }) {
  return (
    <label className="flex flex-col gap-1 text-sm font-semibold">
      {label}
      {children}
      <span className="text-xs font-normal text-slate-500">{hint}</span>
    </label>
  );
}

export function TimetableEditorPage({ mode: routeMode }: { mode: "edit" | "create-draft" | "import-draft" }) {
  const { timetableId } = useParams();
  const [search] = useSearchParams();
  const location = useLocation();
  const mode: EditorMode = routeMode === "edit" && search.get("mode") === "copy" ? "copy" : routeMode;
  const [today] = useState(() => localDateText(new Date()));
  const createDraft = useMemo<TimetableCreateDraft | null>(
    () => (mode === "create-draft" ? readRecord(location.state, CREATE_DRAFT_KEY, isCreateDraft) : null),
    [mode, location.state],
  );
  const importDraft = useMemo<TimetableImportDraft | null>(
    () => (mode === "import-draft" ? readRecord(location.state, IMPORT_DRAFT_KEY, isImportDraft) : null),
    [mode, location.state],
  );
  const [copySource, setCopySource] = useState<string | null>(null);
  // Copy mode keeps the typed "Gültig ab" when another source version is chosen.
  const [copyValidFrom, setCopyValidFrom] = useState("");
  const [generation, setGeneration] = useState(0);
  const source = mode === "copy" ? copySource : null;
  const detail = useTimetableDetail(mode === "edit" || mode === "copy" ? timetableId : undefined, source ?? today);
  const needsPlan = mode === "edit" || mode === "copy";
  const plan = recordState(detail);
  if (needsPlan && plan.status !== "loaded") {
    return (
      <ParentPage>
        <ParentBackLink to="/parent/timetables" />
        <RecordStatus state={plan} texts={{ loading: "Stundenplan wird geladen…", failed: "Stundenplan konnte nicht geladen werden." }} />
      </ParentPage>
    );
  }
  // The editor takes its draft once per mode, plan, copy source and save: a
  // refetch (focus, events, another editor, midnight) never replaces it.
  return (
    <TimetableEditor
      key={`${mode}|${timetableId ?? ""}|${source ?? ""}|${generation}`}
      mode={mode}
      today={today}
      timetableId={timetableId}
      detail={plan.status === "loaded" ? plan.record : undefined}
      createDraft={createDraft}
      importDraft={importDraft}
      copySource={source}
      onCopySource={setCopySource}
      copyValidFrom={copyValidFrom}
      onCopyValidFrom={setCopyValidFrom}
      onReloaded={() => setGeneration((value) => value + 1)}
    />
  );
}

interface EditorProps {
  mode: EditorMode;
  today: string;
  timetableId?: string;
  detail?: TimetableDetail;
  createDraft: TimetableCreateDraft | null;
  importDraft: TimetableImportDraft | null;
  copySource: string | null;
  onCopySource(validFrom: string): void;
  copyValidFrom: string;
  onCopyValidFrom(validFrom: string): void;
  onReloaded(): void;
}

interface Initial {
  draft: Draft;
  validFrom: string;
  validTo: string;
  name: string;
}

function initialState({ mode, today, detail, createDraft, importDraft }: EditorProps, shownVersion: TimetableVersion | null): Initial {
  if (mode === "create-draft") return { draft: EMPTY_DRAFT, validFrom: createDraft?.validFrom ?? "", validTo: "", name: createDraft?.name ?? "" };
  if (mode === "import-draft") {
    const draft = draftFromEntries(
      (importDraft?.entries ?? []).map((entry, index) => ({
        clientId: `import-${index}`,
        entryType: entry.entryType ?? "LESSON",
        weekday: entry.weekday ?? null,
        periodNumber: entry.periodNumber ?? null,
        startTime: entry.startTime ?? null,
        endTime: entry.endTime ?? null,
        subject: entry.subject ?? "Pause",
        room: entry.room ?? null,
        teacher: entry.teacher ?? null,
        note: entry.note ?? null,
        position: entry.position ?? 0,
      })),
    );
    return { draft, validFrom: importDraft?.validFrom ?? "", validTo: "", name: importDraft?.name ?? "" };
  }
  const draft = draftFromEntries(detail?.entries ?? []);
  const name = detail?.timetable.name ?? "";
  if (mode === "copy") return { draft, validFrom: "", validTo: "", name };
  return { draft, validFrom: shownVersion?.validFrom ?? today, validTo: shownVersion?.validTo ?? "", name };
}

function TimetableEditor(props: EditorProps) {
  const { mode, today, timetableId, detail, createDraft, importDraft, copySource, onCopySource, copyValidFrom, onCopyValidFrom, onReloaded } = props;
  const navigate = useNavigate();
  const queryClient = useQueryClient();
  const token = useSessionStore((state) => state.sessionToken);
  const profiles = useProfiles();
  const suggestions = useTimetableSuggestions("parent", token, Boolean(token));
  const loadedVersion = currentVersionOf(detail, today);
  // The version whose entries are shown is the one edited.
  const shownVersionId = detail?.entries[0]?.timetableVersionId ?? loadedVersion?.id;
  const shownVersion = detail?.versions.find((version) => version.id === shownVersionId) ?? loadedVersion;

  const [start] = useState(() => initialState(props, shownVersion));
  const [initial] = useState(() => editorSnapshot(start.draft, start.validTo, start.name));
  const [draft, setDraft] = useState<Draft>(start.draft);
  const [showSaturday, setShowSaturday] = useState(false);
  const [cell, setCell] = useState<OpenCellState | null>(null);
  const [ownValidFrom, setOwnValidFrom] = useState(start.validFrom);
  const validFrom = mode === "copy" ? copyValidFrom : ownValidFrom;
  const setValidFrom = mode === "copy" ? onCopyValidFrom : setOwnValidFrom;
  const [validTo, setValidTo] = useState(start.validTo);
  const [name, setName] = useState(start.name);
  const [confirmLeave, setConfirmLeave] = useState(false);
  const saves = useInFlight();
  const saving = saves.pending;
  const saveFailure = useFailure(draft);
  const saveError = saveFailure.text;
  const [editBaseline] = useState<SyncBaseline | null>(() => (mode === "edit" ? newBaseline(start.draft.entries) : null));
  const progress = useRef<SaveProgress>({});
  const loadedName = useRef(start.name);

  const effectiveStart = mode === "edit" ? (loadedVersion?.validFrom ?? validFrom) : validFrom;
  const validToError = validTo !== "" && effectiveStart !== "" && validTo < effectiveStart;
  const draftReady =
    mode === "create-draft"
      ? Boolean(createDraft?.personId && createDraft.name && validFrom)
      : mode === "import-draft"
        ? Boolean(importDraft && (importDraft.timetableId || (importDraft.personId && importDraft.name.trim())) && validFrom)
        : mode === "copy"
          ? validFrom !== ""
          : true;
  const rowsProblem = rowsTimeProblem(draft.rows);
  // A date field hands on what it could not read as typed, and names the problem itself.
  const datesReadable = [validFrom, validTo].every((date) => date === "" || parseDateText(date) === date);
  // Only the edit and copy modes show the name; the others took theirs from the overview, which checked it.
  const nameProblem = mode === "edit" || mode === "copy" ? planNameProblem(name, "Anzeigename") : null;
  const canSave =
    Boolean(token) && datesReadable && !validToError && rowsProblem === null && name.trim() !== "" && nameProblem === null && draftReady && !saving;
  const changed = editorSnapshot(draft, validTo, name) !== initial;
  const saturdayInDraft = draft.entries.some((entry) => entry.weekday === "SATURDAY");

  const save = async () => {
    if (!canSave) return;
    saveFailure.clear();
    try {
      const planId = await saveTimetable(
        currentCoreClient(),
        {
          mode,
          token,
          draft,
          validFrom,
          validTo,
          name,
          timetableId,
          versionId: shownVersionId,
          loadedName: loadedName.current,
          newPlan: mode === "create-draft" ? (createDraft ? { personId: createDraft.personId, name: createDraft.name } : null) : importDraft && !importDraft.timetableId ? { personId: importDraft.personId, name: importDraft.name } : null,
          intoPlanId: mode === "import-draft" ? importDraft?.timetableId : undefined,
          draftMissing: mode === "create-draft" && !createDraft ? "TIMETABLE_CREATE_DRAFT_MISSING" : mode === "import-draft" && !importDraft ? "TIMETABLE_IMPORT_DRAFT_MISSING" : undefined,
        },
        progress.current,
        editBaseline,
      );
      forgetDrafts();
      progress.current = {};
      await queryClient.invalidateQueries({ queryKey: queryKeys.timetableSuggestionsRoot() });
      await queryClient.invalidateQueries({ queryKey: queryKeys.timetableOf(planId) });
      if (timetableId) await queryClient.invalidateQueries({ queryKey: queryKeys.timetableOf(timetableId) });
      await queryClient.invalidateQueries({ queryKey: queryKeys.timetablesRoot() });
      // The plan's own route loads the plan afresh, also when it is this page's route.
      navigate(`/parent/timetables/${encodeURIComponent(planId)}`);
      if (planId === timetableId && mode === "edit") onReloaded();
    } catch (error) {
      saveFailure.fail(saveErrorText(error));
    }
  };

  const leave = () => {
    forgetDrafts();
    navigate("/parent/timetables");
  };

  const exportCsv = async () => {
    if (!timetableId || !shownVersion || !token) return;
    try {
      const text = await currentCoreClient().exportTimetableCsv(timetableId, shownVersion.id, token);
      downloadText(text, "stundenplan.csv", "text/csv;charset=utf-8");
    } catch {
      // A failed export shows nothing.
    }
  };

  const openGridCell = (weekday: SchoolWeekday, row: Draft["rows"][number]) => {
    const { cell: open, cellDraft } = openCell(draft, weekday, row);
    setCell({ open, draft: cellDraft });
  };

  const subtitle =
    mode === "create-draft"
      ? "Neuer Entwurf"
      : mode === "import-draft"
        ? importDraft?.timetableId
          ? `Import in „${importDraft.name}“`
          : "Import-Entwurf"
        : mode === "copy"
          ? "Neue Version aus Kopie"
          : `Aktuelle Version seit ${loadedVersion?.validFrom ?? "-"}`;
  const personName =
    profiles.data?.find((person) => person.id === detail?.timetable.personId)?.displayName ?? "-";
  const showFields = mode === "edit" || mode === "copy" || (mode === "create-draft" ? createDraft !== null : importDraft !== null);

  return (
    <ParentPage>
      <div>
        <Button variant="ghost" data-testid="timetable-discard-back-button" onClick={() => (changed ? setConfirmLeave(true) : leave())}>
          Zurück
        </Button>
      </div>
      <header>
        <h1 data-testid="timetable-detail-heading" className="text-3xl font-bold">
          {name.trim() || "Stundenplan"}
        </h1>
        <p data-testid="timetable-detail-subtitle" className="text-slate-600">
          {subtitle}
        </p>
      </header>
      {mode === "import-draft" && importDraft?.timetableId && (
        <p data-testid="timetable-import-version-banner" className="rounded-2xl bg-amber-50 p-4 text-amber-900">
          {`Import legt eine neue Version ab ${validFrom || "-"} an; die vorige Version endet am ${validFrom ? dayBefore(validFrom) : "-"} und bleibt bis dahin gültig.`}
        </p>
      )}
      {showFields && (
        <Card className="grid gap-4 md:grid-cols-2">
          {(mode === "edit" || mode === "copy") && (
            <>
              <Field label="Anzeigename" hint="Name des Stundenplans, sichtbar in Liste und Widget.">
                <input data-testid="timetable-plan-name-input" className={fieldClass} value={name} onChange={(event) => setName(event.target.value)} />
                {nameProblem && (
                  <span role="alert" data-testid="timetable-plan-name-error" className="font-medium text-red-600">
                    {nameProblem}
                  </span>
                )}
              </Field>
              <Field label="Person" hint="Die Person eines Plans ist nach dem Anlegen nicht änderbar.">
                <span data-testid="timetable-plan-person-static" className="py-2 font-normal">
                  {personName}
                </span>
              </Field>
            </>
          )}
          {mode === "copy" && (
            <Field label="Version kopieren" hint="Vorlagenversion, deren Einträge in den Editor übernommen werden.">
              <select
                data-testid="timetable-copy-source-version"
                className={fieldClass}
                value={copySource ?? loadedVersion?.validFrom ?? ""}
                onChange={(event) => onCopySource(event.target.value)}
              >
                {(detail?.versions ?? []).map((version) => (
                  <option key={version.id} value={version.validFrom}>{`Gültig ab ${version.validFrom}`}</option>
                ))}
              </select>
            </Field>
          )}
          {mode !== "edit" && (
            <Field label="Gültig ab" hint="Pflichtfeld für die neue Stundenplan-Version.">
              <DateField data-testid="timetable-valid-from-input" className={fieldClass} value={validFrom} onChange={setValidFrom} />
            </Field>
          )}
          <Field label="Gültig bis" hint="Optional. Ohne Nachfolgeversion ist der Stundenplan danach nicht mehr aktiv.">
            <DateField data-testid="timetable-valid-to-input" className={fieldClass} value={validTo} onChange={setValidTo} />
          </Field>
          {validToError && (
            <p data-testid="timetable-valid-to-error" className="text-sm font-medium text-red-600 md:col-span-2">
              Gültig bis darf nicht vor Gültig ab liegen.
            </p>
          )}
        </Card>
      )}
      <Card className="flex flex-col gap-4">
        <label className="flex items-center gap-2 font-semibold">
          <input
            type="checkbox"
            className="size-5"
            data-testid="timetable-show-saturday-checkbox"
            checked={showSaturday || saturdayInDraft}
            onChange={(event) => setShowSaturday(event.target.checked)}
          />
          Samstag anzeigen
        </label>
        <TimetableGrid
          entries={gridEntries(draft.entries)}
          rows={draft.rows}
          editable
          showSaturday={showSaturday || saturdayInDraft}
          onInsertRow={(index, type) => setDraft((current) => insertRow(current, index, type))}
          onDeleteRow={(row) => setDraft((current) => deleteRow(current, row))}
          onRowTimeChange={(row, changedRow) => setDraft((current) => changeRow(current, row, changedRow))}
          onCellClick={(weekday, row) => openGridCell(weekday, row)}
        />
      </Card>
      <footer className="flex flex-wrap items-center justify-end gap-3">
        {rowsProblem && (
          <p data-testid="timetable-rows-error" role="alert" className="mr-auto font-semibold text-red-600">
            {rowsProblem}
          </p>
        )}
        {saveError && (
          <p data-testid="timetable-save-error" role="alert" className="mr-auto font-semibold text-red-600">
            {saveError}
          </p>
        )}
        {((mode === "edit") || mode === "create-draft") && (
          <Button variant="secondary" data-testid="timetable-export-csv-button" disabled={mode !== "edit" || !shownVersion} onClick={() => void exportCsv()}>
            CSV Export
          </Button>
        )}
        <Button data-testid="timetable-save-button" disabled={!canSave} onClick={() => void saves.run(save)}>
          Speichern
        </Button>
      </footer>
      {cell && <DraftCellDialog cell={cell} suggestions={suggestions.data} withTimeError={true} onCell={setCell} onDraft={setDraft} />}
      <ConfirmDialog
        isOpen={confirmLeave}
        variant="danger"
        title="Entwurf verwerfen?"
        message="Deine Änderungen an diesem Stundenplan sind noch nicht gespeichert."
        confirmLabel="Verwerfen"
        onCancel={() => setConfirmLeave(false)}
        onConfirm={() => {
          setConfirmLeave(false);
          leave();
        }}
      />
    </ParentPage>
  );
}
