// The quick editor of a person's timetable: only the entries of the version
// in force today. A child holding "timetable.edit" may use it without signing in.
import { useQueryClient } from "@tanstack/react-query";
import { useState } from "react";
import { Link, useNavigate, useParams } from "react-router";
import { queryKeys } from "../../api/queryKeys";
import type { EffectiveTimetable, SchoolWeekday } from "../../contract";
import { useInFlight } from "../../lib/inFlight";
import { currentCoreClient } from "../../runtime/runtimeValues";
import { useSessionStore } from "../../session/sessionStore";
import { Button } from "../../ui/Button";
import { LoadedRecord } from "../../ui/LoadedRecord";
import { useFailure } from "../../ui/useFailure";
import { useMayEditTimetable } from "./personTimetableAccess";
import { DraftCellDialog, type OpenCellState } from "./TimetableCellDialog";
import { TimetableGrid } from "./TimetableGrid";
import { useTimetableSuggestions, useUserTimetable } from "./timetableQueries";
import { CELL_FIELDS, changeRow, deleteRow, draftFromEntries, entriesToSave, gridEntries, insertRow, openCell, type Draft } from "./timetableDraft";
import { localDateText } from "./timetableRecords";
import { rowsTimeProblem } from "./timetableRows";
import { newBaseline, synchroniseVersion, type SyncBaseline } from "./versionSync";

export function PersonTimetableEditPage() {
  const { personId = "" } = useParams();
  const token = useSessionStore((state) => state.sessionToken);
  const [date] = useState(() => localDateText(new Date()));
  const timetable = useUserTimetable(personId, date, token);
  const { mayEdit, settled } = useMayEditTimetable(personId);

  return (
    <main className="mx-auto flex min-h-full max-w-6xl flex-col gap-6 px-6 pt-4 pb-10">
      <Link to={`/profile/${encodeURIComponent(personId)}/timetable`} className="font-semibold text-slate-700">
        Zurück
      </Link>
      <h1 className="text-3xl font-bold">Stundenplan bearbeiten</h1>
      {settled && !mayEdit && <p className="font-bold text-red-600">Du darfst diesen Stundenplan nicht bearbeiten.</p>}
      <LoadedRecord read={timetable} loading="Stundenplan wird geladen…" failed="Stundenplan konnte nicht geladen werden.">
        {/* Filled once per version: a refetch of the same version never replaces what is being edited. */}
        {(loaded) => <QuickEditor key={loaded.version?.id ?? ""} personId={personId} token={token} loaded={loaded} mayEdit={mayEdit} />}
      </LoadedRecord>
    </main>
  );
}

interface QuickEditorProps {
  personId: string;
  token: string | null;
  loaded: EffectiveTimetable;
  mayEdit: boolean;
}

function QuickEditor({ personId, token, loaded, mayEdit }: QuickEditorProps) {
  const navigate = useNavigate();
  const queryClient = useQueryClient();
  const suggestions = useTimetableSuggestions(personId, token);
  const [draft, setDraft] = useState<Draft>(() => draftFromEntries(loaded.entries));
  const [baseline] = useState<SyncBaseline>(() => newBaseline(draft.entries));
  const [showSaturday, setShowSaturday] = useState(false);
  const [cell, setCell] = useState<OpenCellState | null>(null);
  const saves = useInFlight();
  const saving = saves.pending;
  const failure = useFailure(draft, { fields: CELL_FIELDS });

  const version = loaded.version;
  const editable = mayEdit && version !== null && loaded.timetable?.active === true;
  const saturday = showSaturday || draft.entries.some((entry) => entry.weekday === "SATURDAY");

  const rowsProblem = rowsTimeProblem(draft.rows);
  const save = async () => {
    if (!editable || rowsProblem !== null) return;
    failure.clear();
    try {
      if (!version) throw new Error("Kein bearbeitbarer Stundenplan.");
      const client = currentCoreClient();
      await synchroniseVersion(version.id, entriesToSave(draft), baseline, {
        create: (versionId, input) => client.createTimetableEntry(versionId, input, token),
        update: (entryId, input) => client.updateTimetableEntry(entryId, input, token),
        remove: (entryId) => client.deleteTimetableEntry(entryId, token),
      });
      await queryClient.invalidateQueries({ queryKey: queryKeys.userTimetableRoot(personId) });
      await queryClient.invalidateQueries({ queryKey: queryKeys.dashboardRoot() });
      await queryClient.invalidateQueries({ queryKey: queryKeys.dashboardLayoutRoot() });
      navigate(`/profile/${encodeURIComponent(personId)}/timetable`, { replace: true });
    } catch (error) {
      failure.fail(error);
    }
  };

  return (
    <>
      {mayEdit && version === null && <p className="font-bold text-amber-700">Kein bearbeitbarer Stundenplan.</p>}
      <section className="flex flex-col gap-4 rounded-3xl border border-slate-200 bg-white p-4 shadow-sm">
        <label className="flex items-center gap-2 font-semibold">
          <input type="checkbox" className="size-5" checked={saturday} onChange={(event) => setShowSaturday(event.target.checked)} />
          Samstag anzeigen
        </label>
        <TimetableGrid
          entries={gridEntries(draft.entries)}
          rows={draft.rows}
          editable={editable}
          muted={!loaded.active}
          showSaturday={saturday}
          onInsertRow={(index, type) => setDraft((current) => insertRow(current, index, type, { deriveBreakTimes: false }))}
          onDeleteRow={(row) => setDraft((current) => deleteRow(current, row))}
          onRowTimeChange={(row, changed) => setDraft((current) => changeRow(current, row, changed))}
          onCellClick={(weekday: SchoolWeekday, row) => {
            if (!editable) return;
            const { cell: open, cellDraft } = openCell(draft, weekday, row);
            setCell({ open, draft: cellDraft });
          }}
        />
      </section>
      <div className="flex flex-wrap items-center justify-end gap-3">
        {rowsProblem && (
          <p data-testid="person-timetable-rows-error" role="alert" className="mr-auto font-bold text-red-600">
            {rowsProblem}
          </p>
        )}
        {failure.text && (
          <p role="alert" data-testid="person-timetable-save-error" className="mr-auto font-bold text-red-600">
            {failure.text}
          </p>
        )}
        <Button data-testid="person-timetable-save-button" disabled={!editable || saving || rowsProblem !== null} onClick={() => void saves.run(save)}>
          Speichern
        </Button>
      </div>
      {cell && <DraftCellDialog cell={cell} suggestions={suggestions.data} withTimeError={false} onCell={setCell} onDraft={setDraft} />}
    </>
  );
}
