import { ArrowDown, ArrowUp, Plus, Trash2 } from "lucide-react";
import { Button } from "../../ui/Button";
import { moveStep, type RoutineStepDraft } from "./routineForm";

const iconButton = "inline-flex size-12 items-center justify-center rounded-xl text-slate-600 hover:bg-slate-100";

export function RoutineSteps({ steps, onChange }: { steps: RoutineStepDraft[]; onChange(steps: RoutineStepDraft[]): void }) {
  const change = (index: number, patch: Partial<RoutineStepDraft>) =>
    onChange(steps.map((step, i) => (i === index ? { ...step, ...patch } : step)));
  return (
    <section className="flex flex-col gap-3" aria-label="Schritte">
      <div className="flex items-center justify-between">
        <h2 className="text-lg font-semibold text-slate-700">Schritte</h2>
        <Button variant="secondary" onClick={() => onChange([...steps, { title: "", required: true }])}>
          <Plus aria-hidden="true" className="size-5" />
          Schritt
        </Button>
      </div>
      <ol className="flex flex-col gap-2">
        {steps.map((step, index) => (
          <li key={index} className="flex flex-wrap items-center gap-2">
            <input
              data-testid={`routine-step-input-${index}`}
              aria-label={`Schritt ${index + 1}`}
              value={step.title}
              onChange={(event) => change(index, { title: event.target.value })}
              className="min-h-12 min-w-48 flex-1 rounded-xl border border-slate-300 bg-white px-3 text-base"
            />
            <label className="flex min-h-12 items-center gap-2 px-2 text-slate-700">
              <input type="checkbox" className="size-5" checked={step.required} onChange={(event) => change(index, { required: event.target.checked })} />
              Pflicht
            </label>
            <button type="button" aria-label="Schritt nach oben" className={iconButton} onClick={() => onChange(moveStep(steps, index, -1))}>
              <ArrowUp aria-hidden="true" className="size-5" />
            </button>
            <button type="button" aria-label="Schritt nach unten" className={iconButton} onClick={() => onChange(moveStep(steps, index, 1))}>
              <ArrowDown aria-hidden="true" className="size-5" />
            </button>
            <button
              type="button"
              aria-label="Schritt entfernen"
              className={iconButton}
              onClick={() => onChange(steps.filter((_, i) => i !== index))}
            >
              <Trash2 aria-hidden="true" className="size-5" />
            </button>
          </li>
        ))}
      </ol>
    </section>
  );
}
