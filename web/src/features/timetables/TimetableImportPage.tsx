// CSV import: the text from a file or typed, checked by the core, and handed
// to the editor as an import draft.
import { Check, Upload } from "lucide-react";
import { useMemo, useState } from "react";
import { Link, useLocation, useNavigate } from "react-router";
import type { TimetableCsvPreview } from "../../contract";
import { useGuardedMutation } from "../../lib/useGuardedMutation";
import { currentCoreClient } from "../../runtime/runtimeValues";
import { useSessionStore } from "../../session/sessionStore";
import { Button } from "../../ui/Button";
import { Card } from "../../ui/Card";
import { cn } from "../../ui/cn";
import { useShownError } from "../../ui/useFailure";
import { ParentBackLink } from "../parent/ParentBackLink";
import { ParentPage } from "../parent/ParentPage";
import { ParentSignInRedirect } from "../parent/ParentSignInRedirect";
import { decodeCsvBytes } from "./csvFiles";
import { IMPORT_DRAFT_KEY, IMPORT_SETUP_KEY, isImportSetup, readRecord, storeRecord, type TimetableImportDraft } from "./timetableRecords";

const CSV_COLUMNS = "weekday,period,start_time,end_time,subject,room,teacher,note";

export function TimetableImportPage() {
  const token = useSessionStore((state) => state.sessionToken);
  const location = useLocation();
  const navigate = useNavigate();
  const setup = useMemo(() => readRecord(location.state, IMPORT_SETUP_KEY, isImportSetup), [location.state]);
  const [csv, setCsv] = useState("");
  const [preview, setPreview] = useState<TimetableCsvPreview | null>(null);
  const validate = useGuardedMutation({
    mutationFn: (text: string) => currentCoreClient().previewTimetableCsv(text, token ?? ""),
    // A new check takes the last one's result away: after a failed check no earlier summary may still lead on.
    onMutate: () => setPreview(null),
    onSuccess: setPreview,
  });
  const validateError = useShownError(validate.error);

  if (!token) return <ParentSignInRedirect />;
  if (!setup) {
    return (
      <ParentPage>
        <Link to="/parent/timetables" className="font-semibold text-slate-700">
          Zurück
        </Link>
        <Card>Bitte starte den Import über das Neu-Formular der Stundenplan-Übersicht.</Card>
      </ParentPage>
    );
  }
  const targetNamed = Boolean(setup.timetableId) || (Boolean(setup.personId) && setup.name.trim() !== "");
  const canContinue = preview !== null && preview.errors.length === 0 && targetNamed && setup.validFrom !== "";
  const continueToEditor = () => {
    if (!canContinue || !preview) return;
    const draft: TimetableImportDraft = {
      kind: "timetable-import-draft",
      personId: setup.personId,
      name: setup.name.trim(),
      validFrom: setup.validFrom,
      entries: preview.entries,
      ...(setup.timetableId ? { timetableId: setup.timetableId } : {}),
    };
    storeRecord(IMPORT_DRAFT_KEY, draft);
    navigate("/parent/timetables/import/edit", { state: draft });
  };
  return (
    <ParentPage>
      <ParentBackLink to="/parent/timetables" />
      <h1 data-testid="timetable-import-heading" className="text-3xl font-bold">
        Stundenplan importieren
      </h1>
      <p
        data-testid="timetable-import-target-mode"
        className={cn("rounded-2xl p-3 font-semibold", setup.timetableId ? "bg-amber-50 text-amber-900" : "bg-slate-100 text-slate-800")}
      >
        {setup.timetableId ? `Bestehender Stundenplan: ${setup.name} (${setup.personName})` : "Neuer Stundenplan"}
      </p>
      <Card className="grid gap-3 md:grid-cols-3">
        <Fact label="Zugewiesene Person" testId="timetable-import-target-person" value={setup.personName} />
        <Fact label="Stundenplan Anzeigename" testId="timetable-import-target-name" value={setup.name} />
        <Fact label="Gültig ab" testId="timetable-import-target-valid-from" value={setup.validFrom} />
      </Card>
      <Card className="flex flex-col gap-4">
        <label className="flex flex-col gap-1 text-sm font-semibold">
          CSV Datei
          <input
            type="file"
            accept=".csv,text/csv"
            data-testid="timetable-import-file-input"
            onChange={async (event) => {
              const file = event.target.files?.[0];
              if (file) setCsv(decodeCsvBytes(await file.arrayBuffer()));
            }}
          />
        </label>
        <label className="flex flex-col gap-1 text-sm font-semibold">
          CSV Text
          <textarea
            data-testid="timetable-import-csv-textarea"
            className="min-h-48 rounded-xl border border-slate-300 p-3 font-mono text-sm font-normal"
            placeholder={CSV_COLUMNS}
            value={csv}
            onChange={(event) => setCsv(event.target.value)}
          />
        </label>
        <div className="flex flex-wrap gap-3">
          <Button data-testid="timetable-import-validate-button" disabled={csv.trim() === "" || validate.isPending} onClick={() => validate.mutate(csv)}>
            <Check aria-hidden="true" className="size-4" />
            Validieren
          </Button>
          <Button variant="secondary" data-testid="timetable-import-continue-button" disabled={!canContinue} onClick={continueToEditor}>
            <Upload aria-hidden="true" className="size-4" />
            Weiter bearbeiten
          </Button>
        </div>
        {preview && (
          <div className="flex flex-col gap-1">
            <p data-testid="timetable-import-summary" className="font-semibold">
              {`${preview.summary.entryCount} Einträge, ${preview.summary.dayCount} Tage, ${preview.summary.subjectCount} Fächer.`}
            </p>
            {preview.errors.map((error, index) => (
              <p key={`e${index}`} data-testid="timetable-import-error" className="text-red-600">
                {error}
              </p>
            ))}
            {preview.warnings.map((warning, index) => (
              <p key={`w${index}`} data-testid="timetable-import-warning" className="text-amber-700">
                {warning}
              </p>
            ))}
          </div>
        )}
        {validateError && (
          <p data-testid="timetable-import-error" className="text-red-600">
            {validateError}
          </p>
        )}
      </Card>
    </ParentPage>
  );
}

function Fact({ label, value, testId }: { label: string; value: string; testId: string }) {
  return (
    <div>
      <p className="text-sm text-slate-500">{label}</p>
      <p data-testid={testId} className="font-semibold">
        {value || "-"}
      </p>
    </div>
  );
}
