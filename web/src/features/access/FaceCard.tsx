// The member's stored face: its state, the threshold override, enrolment
// and removal.
import { Camera } from "lucide-react";
import { useId, useState, type FormEvent } from "react";
import type { FaceIdentity } from "../../contract";
import { Button } from "../../ui/Button";
import { Card } from "../../ui/Card";
import { LoadedRecord } from "../../ui/LoadedRecord";
import type { RecordRead } from "../../ui/recordState";
import { checkedThreshold, faceSummary, THRESHOLD_MAX, THRESHOLD_MIN } from "./accessTexts";

function StatusRow({ label, value, testId }: { label: string; value: string | number; testId?: string }) {
  return (
    <div className="flex justify-between gap-4 border-b border-slate-100 py-2 last:border-0">
      <dt className="text-slate-600">{label}</dt>
      <dd data-testid={testId} data-value={value} className="font-semibold">
        {value}
      </dd>
    </div>
  );
}

/** The override form, filled once per identity so a refetch keeps what is typed. */
function ThresholdForm({ identity, busy, onSave }: { identity: FaceIdentity; busy: boolean; onSave(value: number): void }) {
  const [text, setText] = useState(identity.matchThreshold.toFixed(2));
  const id = useId();
  const submit = (event: FormEvent) => {
    event.preventDefault();
    const value = checkedThreshold(text);
    if (value !== null) onSave(value);
  };
  return (
    <form onSubmit={submit} className="flex flex-wrap items-end gap-3">
      <div className="flex flex-col gap-2">
        <label htmlFor={id} className="font-semibold">
          Override Threshold
        </label>
        <input
          id={id}
          type="number"
          min={THRESHOLD_MIN}
          max={THRESHOLD_MAX}
          step={0.01}
          data-testid="face-threshold-input"
          value={text}
          onChange={(event) => setText(event.target.value)}
          className="min-h-12 w-40 rounded-xl border border-slate-300 px-4"
        />
      </div>
      <Button type="submit" variant="secondary" data-testid="face-threshold-save-button" disabled={busy}>
        Speichern
      </Button>
    </form>
  );
}

export interface FaceCardProps {
  /** The member's stored faces; until they are read the card offers nothing ("Nicht eingerichtet" would be a guess). */
  faces: RecordRead<readonly FaceIdentity[]>;
  enrollOpen: boolean;
  starting: boolean;
  removing: boolean;
  savingThreshold: boolean;
  onEnroll(): void;
  onRemove(): void;
  onThreshold(identityId: string, value: number): void;
}

export function FaceCard({ faces, ...state }: FaceCardProps) {
  return (
    <Card className="flex flex-col gap-4">
      <h2 className="flex items-center gap-2 text-xl font-bold">
        <Camera aria-hidden="true" className="size-6" />
        Gesicht
      </h2>
      <LoadedRecord read={faces} loading="Gesichtsdaten werden geladen…" failed="Gesichtsdaten konnten nicht geladen werden." testId="face">
        {(identities) => <FaceState identities={identities} {...state} />}
      </LoadedRecord>
    </Card>
  );
}

function FaceState({
  identities,
  enrollOpen,
  starting,
  removing,
  savingThreshold,
  onEnroll,
  onRemove,
  onThreshold,
}: Omit<FaceCardProps, "faces"> & { identities: readonly FaceIdentity[] }) {
  const summary = faceSummary(identities);
  return (
    <>
      <dl data-testid="face-status-panel">
        <StatusRow label="Status" value={summary.configured ? "Eingerichtet" : "Nicht eingerichtet"} testId="face-status" />
        <StatusRow label="Gesichter" value={summary.count} testId="face-count" />
        <StatusRow label="Templates" value={summary.templates} testId="face-templates" />
        <StatusRow label="Threshold" value={summary.threshold} testId="face-threshold" />
        <StatusRow label="Modell" value={summary.model} testId="face-model" />
      </dl>
      {summary.first && (
        <ThresholdForm
          key={summary.first.id}
          identity={summary.first}
          busy={savingThreshold}
          onSave={(value) => onThreshold(summary.first!.id, value)}
        />
      )}
      <div className="flex flex-wrap gap-3">
        <Button data-testid="face-enroll-button" disabled={starting || enrollOpen} onClick={onEnroll}>
          {summary.configured ? "Gesicht neu einlernen" : "Gesicht einrichten"}
        </Button>
        <Button variant="secondary" data-testid="face-remove-button" disabled={!summary.configured || removing} onClick={onRemove}>
          Gesicht entfernen
        </Button>
      </div>
    </>
  );
}
