import { X } from "lucide-react";
import type { FaceEnrollment } from "../../contract";
import { Button } from "../../ui/Button";
import { Card } from "../../ui/Card";
import { expiryText, poseText, rejectionHint } from "./accessTexts";

export interface EnrollmentCardProps {
  enrollment: FaceEnrollment;
  cancelling: boolean;
  confirming: boolean;
  onCancel(): void;
  onConfirm(): void;
}

/** An open enrolment as the vision service reports it. */
export function EnrollmentCard({ enrollment, cancelling, confirming, onCancel, onConfirm }: EnrollmentCardProps) {
  const ready = enrollment.status === "READY";
  const rows: Array<[string, string, string?]> = [
    ["Status", enrollment.status, "face-enrollment-status"],
    ["Samples", `${enrollment.acceptedSamples} / ${enrollment.requiredSamples}`, "face-enrollment-samples"],
    ["Aktuelle Pose", poseText(enrollment.currentPose)],
    ["Verworfen", String(enrollment.rejectedSamples)],
    ["Hinweis", rejectionHint(enrollment.lastRejectedReason), "face-enrollment-hint"],
    ["Ablauf", expiryText(enrollment.expiresAt)],
  ];
  return (
    <Card data-testid="face-enrollment-card" className="flex flex-col gap-4">
      <div className="flex items-center justify-between gap-4">
        <h2 className="text-xl font-bold">Enrollment</h2>
        <Button variant="secondary" data-testid="face-enrollment-cancel-button" disabled={cancelling} onClick={onCancel}>
          <X aria-hidden="true" className="size-5" />
          Abbrechen
        </Button>
      </div>
      <dl>
        {rows.map(([label, value, testId]) => (
          <div key={label} className="flex justify-between gap-4 border-b border-slate-100 py-2 last:border-0">
            <dt className="text-slate-600">{label}</dt>
            <dd data-testid={testId} className="font-semibold">
              {value}
            </dd>
          </div>
        ))}
      </dl>
      <p className="text-slate-700">
        {ready
          ? "Samples bereit. Bitte bestätigen."
          : "Bitte ruhig vor der Kamera bleiben und den Kopf leicht in die angezeigte Richtung drehen."}
      </p>
      <Button data-testid="face-enrollment-confirm-button" disabled={!ready || confirming} onClick={onConfirm}>
        Bestätigen
      </Button>
    </Card>
  );
}
