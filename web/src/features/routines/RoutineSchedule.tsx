import type { ReactNode } from "react";
import { cn } from "../../ui/cn";
import { toggleDay, WEEKDAYS, type RecurrenceMode, type RoutineForm, type TimeMode } from "./routineForm";
import { TimeField } from "../../ui/DateTimeFields";

function Choice(props: { testId?: string; pressed: boolean; onClick(): void; children: ReactNode }) {
  return (
    <button
      type="button"
      data-testid={props.testId}
      aria-pressed={props.pressed}
      onClick={props.onClick}
      className={cn(
        "min-h-12 rounded-xl border px-4 font-semibold transition",
        props.pressed ? "border-slate-900 bg-slate-900 text-white" : "border-slate-200 bg-white text-slate-800 hover:bg-slate-50",
      )}
    >
      {props.children}
    </button>
  );
}

const RECURRENCE: Array<[RecurrenceMode, string]> = [
  ["daily", "Täglich"],
  ["weekdays", "Mo-Fr"],
  ["custom", "Bestimmte Tage"],
];
const TIMES: Array<[TimeMode, string]> = [
  ["always", "Immer"],
  ["from", "Ab Uhrzeit"],
  ["window", "Zeitfenster"],
];

const timeField = "min-h-12 w-32 rounded-xl border border-slate-300 bg-white px-3 text-base";

export interface RoutineScheduleProps {
  draft: RoutineForm;
  update(patch: Partial<RoutineForm>): void;
}

/** Repetition and time of day. Every touch of the repetition marks it as changed by the parent. */
export function RoutineSchedule({ draft, update }: RoutineScheduleProps) {
  return (
    <>
      <section className="flex flex-col gap-3" aria-label="Wiederholung">
        <h2 className="text-lg font-semibold text-slate-700">Wiederholung</h2>
        <div className="flex flex-wrap gap-2">
          {RECURRENCE.map(([mode, label]) => (
            <Choice
              key={mode}
              testId={`routine-recurrence-${mode}`}
              pressed={draft.recurrenceMode === mode}
              onClick={() => update({ recurrenceMode: mode })}
            >
              {label}
            </Choice>
          ))}
        </div>
        {draft.recurrenceMode === "custom" && (
          <div className="flex flex-wrap gap-2">
            {WEEKDAYS.map(([code, label]) => (
              <Choice
                key={code}
                testId={`routine-day-${code}`}
                pressed={draft.customDays.includes(code)}
                onClick={() => update({ customDays: toggleDay(draft.customDays, code) })}
              >
                {label}
              </Choice>
            ))}
          </div>
        )}
      </section>
      <section className="flex flex-col gap-3" aria-label="Zeit">
        <h2 className="text-lg font-semibold text-slate-700">Zeit</h2>
        <div className="flex flex-wrap gap-2">
          {TIMES.map(([mode, label]) => (
            <Choice key={mode} testId={`routine-time-${mode}`} pressed={draft.timeMode === mode} onClick={() => update({ timeMode: mode })}>
              {label}
            </Choice>
          ))}
        </div>
        {draft.timeMode !== "always" && (
          <div className="flex flex-wrap gap-4">
            <label className="flex flex-col gap-1 font-semibold text-slate-700">
              Anzeigen ab
              <TimeField
                data-testid="routine-visible-from-input"
                value={draft.visibleFromTime}
                onChange={(visibleFromTime) => update({ visibleFromTime })}
                className={timeField}
              />
            </label>
            {draft.timeMode === "window" && (
              <label className="flex flex-col gap-1 font-semibold text-slate-700">
                Überfällig ab
                <TimeField
                  data-testid="routine-visible-until-input"
                  value={draft.visibleUntilTime}
                  onChange={(visibleUntilTime) => update({ visibleUntilTime })}
                  className={timeField}
                />
              </label>
            )}
          </div>
        )}
      </section>
    </>
  );
}
