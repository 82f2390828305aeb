// The dialog of one cell of the timetable editors, with its suggestion picker.
import { List, Trash2, X } from "lucide-react";
import { useState } from "react";
import type { TimetableSuggestions } from "../../contract";
import { Button } from "../../ui/Button";
import { Modal } from "../../ui/Modal";
import { cellProblem, clearCell, saveCell, type CellDraft, type Draft, type OpenCell } from "./timetableDraft";
import { rowTimeError, weekdayLabel } from "./timetableRows";

type Field = "subject" | "room" | "teacher";

const FIELDS: Array<{ field: Field | "note"; label: string; hint: string }> = [
  { field: "subject", label: "Unterrichtsfach", hint: "Pflichtfeld, z. B. Mathematik oder Deutsch." },
  { field: "room", label: "Raum", hint: "Optional." },
  { field: "teacher", label: "Lehrkraft", hint: "Optional." },
  { field: "note", label: "Notiz", hint: "Optional, z. B. Sportsachen oder Material." },
];

const SUGGESTION_KEYS: Record<Field, keyof TimetableSuggestions> = { subject: "subjects", room: "rooms", teacher: "teachers" };
const collator = new Intl.Collator("de");

/** A suggestion list: trimmed, without empty values and duplicates, in German order. */
export function suggestionList(values: readonly string[] | undefined): string[] {
  return [...new Set((values ?? []).map((value) => value.trim()).filter((value) => value !== ""))].sort(collator.compare);
}

export interface TimetableCellDialogProps {
  title: string;
  draft: CellDraft;
  suggestions: TimetableSuggestions | undefined;
  hasEntry: boolean;
  /** Whether the row's times allow a lesson: both exist and its end lies after its start. */
  timesValid: boolean;
  timeError?: string | null;
  onChange(draft: CellDraft): void;
  onSave(): void;
  onClear(): void;
  onClose(): void;
}

export function TimetableCellDialog({ title, draft, suggestions, hasEntry, timesValid, timeError, onChange, onSave, onClear, onClose }: TimetableCellDialogProps) {
  const [picker, setPicker] = useState<{ field: Field; label: string } | null>(null);
  const inputError = cellProblem(draft);
  const canSave = draft.subject.trim() !== "" && timesValid && inputError === null;
  const listFor = (field: Field) => suggestionList(suggestions?.[SUGGESTION_KEYS[field]]);
  return (
    <>
      <Modal labelledBy="timetable-cell-title" testId="timetable-cell-dialog" onDismiss={picker ? undefined : onClose} widthClassName="max-w-lg">
        <div className="flex items-start justify-between gap-3">
          <div>
            <h2 id="timetable-cell-title" className="text-xl font-bold">
              {title}
            </h2>
            <p className="mt-1 text-sm text-slate-600">Diese Zelle gilt nur für diesen Wochentag und diese Tabellenzeile.</p>
          </div>
          <button type="button" aria-label="Schliessen" data-testid="timetable-cell-close" onClick={onClose} className="rounded-full p-2 text-slate-500 hover:bg-slate-100">
            <X aria-hidden="true" className="size-5" />
          </button>
        </div>
        <form
          className="mt-4 flex flex-col gap-3"
          onSubmit={(event) => {
            event.preventDefault();
            if (canSave) onSave();
          }}
        >
          {FIELDS.map(({ field, label, hint }) => {
            const pickable = field !== "note" && (field === "subject" || listFor(field).length > 0);
            return (
              <label key={field} className="flex flex-col gap-1 text-sm font-semibold">
                {label}
                <span className="flex gap-2">
                  <input
                    data-testid={`timetable-cell-${field}-input`}
                    value={draft[field]}
                    onChange={(event) => onChange({ ...draft, [field]: event.target.value })}
                    className="min-w-0 flex-1 rounded-xl border border-slate-300 px-3 py-2 font-normal"
                  />
                  {pickable && (
                    <button
                      type="button"
                      aria-label={`${label} aus Liste wählen`}
                      title={`${label} aus Liste wählen`}
                      data-testid={`timetable-cell-${field}-picker`}
                      onClick={() => setPicker({ field: field as Field, label })}
                      className="rounded-xl bg-slate-100 px-3 text-slate-700 hover:bg-slate-200"
                    >
                      <List aria-hidden="true" className="size-5" />
                    </button>
                  )}
                </span>
                <span className="text-xs font-normal text-slate-500">{hint}</span>
              </label>
            );
          })}
          {inputError && (
            <p role="alert" data-testid="timetable-cell-input-error" className="text-sm font-medium text-red-600">
              {inputError}
            </p>
          )}
          {timeError && (
            <p data-testid="timetable-cell-time-error" className="text-sm font-medium text-red-600">
              {timeError}
            </p>
          )}
          <div className="flex flex-wrap justify-end gap-3">
            {hasEntry && (
              <Button variant="secondary" data-testid="timetable-cell-clear" onClick={onClear}>
                <Trash2 aria-hidden="true" className="size-4" />
                Zelle leeren
              </Button>
            )}
            <Button type="submit" data-testid="timetable-cell-save" disabled={!canSave}>
              Übernehmen
            </Button>
          </div>
        </form>
      </Modal>
      {picker && (
        <Modal labelledBy="timetable-picker-title" testId="timetable-cell-suggestion-picker" onDismiss={() => setPicker(null)}>
          <div className="flex items-start justify-between gap-3">
            <h2 id="timetable-picker-title" className="text-lg font-bold">{`${picker.label} auswählen`}</h2>
            <button
              type="button"
              aria-label="Auswahl schliessen"
              data-testid="timetable-cell-suggestion-close"
              onClick={() => setPicker(null)}
              className="rounded-full p-2 text-slate-500 hover:bg-slate-100"
            >
              <X aria-hidden="true" className="size-5" />
            </button>
          </div>
          <div className="mt-3 flex max-h-80 flex-wrap gap-2 overflow-y-auto">
            {listFor(picker.field).map((value) => (
              <button
                key={value}
                type="button"
                data-testid="timetable-cell-suggestion-option"
                data-value={value}
                onClick={() => {
                  onChange({ ...draft, [picker.field]: value });
                  setPicker(null);
                }}
                className="rounded-xl bg-slate-100 px-3 py-2 font-semibold hover:bg-slate-200"
              >
                {value}
              </button>
            ))}
          </div>
        </Modal>
      )}
    </>
  );
}

export interface OpenCellState {
  open: OpenCell;
  draft: CellDraft;
}

/** The cell dialog wired to an editor's draft: "Übernehmen" and "Zelle leeren" change the draft and close it. */
export function DraftCellDialog({
  cell,
  suggestions,
  withTimeError,
  onCell,
  onDraft,
}: {
  cell: OpenCellState;
  suggestions: TimetableSuggestions | undefined;
  withTimeError: boolean;
  onCell(cell: OpenCellState | null): void;
  onDraft(change: (draft: Draft) => Draft): void;
}) {
  const row = cell.open.row;
  const entry = cell.open.entry;
  return (
    <TimetableCellDialog
      title={`${weekdayLabel(cell.open.weekday)}, ${row.startTime}-${row.endTime}`}
      draft={cell.draft}
      suggestions={suggestions}
      hasEntry={entry !== null}
      timesValid={rowTimeError(row) === null}
      timeError={withTimeError ? rowTimeError(row) : null}
      onChange={(next) => onCell({ ...cell, draft: next })}
      onSave={() => {
        onDraft((current) => saveCell(current, cell.open, cell.draft));
        onCell(null);
      }}
      onClear={() => {
        if (entry) onDraft((current) => clearCell(current, entry.clientId));
        onCell(null);
      }}
      onClose={() => onCell(null)}
    />
  );
}
