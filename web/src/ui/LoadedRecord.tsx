// A page that edits or acts on a stored record draws its fields and actions
// only with the record in hand: the form is handed the record, so it cannot
// exist, nor save, before the record has arrived. Until then the page says
// that it is loading; a failed load says why, in German, and offers nothing.
// An empty form over a record still loading is how a save wipes stored data.
import type { ReactNode } from "react";
import { LoadError } from "./LoadError";
import { recordState, type RecordRead, type RecordState } from "./recordState";

export interface RecordTexts {
  /** What the page says while the record loads, for example "Aufgabe wird geladen…". */
  loading: string;
  /** The sentence a failed load begins with, for example "Aufgabe konnte nicht geladen werden."; the reason follows. */
  failed: string;
  /** Test ids `<testId>-loading` and `<testId>-load-error`; "record" unless given. */
  testId?: string;
}

/** The line that stands in for a record not in hand: loading, or why it failed. Nothing once it is in hand. */
export function RecordStatus({ state, texts }: { state: RecordState<unknown>; texts: RecordTexts }) {
  const testId = texts.testId ?? "record";
  if (state.status === "loaded") return null;
  if (state.status === "failed") return <LoadError lead={texts.failed} error={state.error} testId={`${testId}-load-error`} />;
  return (
    <p role="status" aria-busy="true" data-testid={`${testId}-loading`} className="text-slate-500">
      {texts.loading}
    </p>
  );
}

export interface LoadedRecordProps<Data, Record> extends RecordTexts {
  /** The record's query. */
  read: RecordRead<Data>;
  /** Finds the record in the answer (a list, a wrapper); not found means it no longer exists. */
  pick?: (data: Data) => Record | null | undefined;
  /** The fields and actions, drawn only with the record. */
  children: (record: Record) => ReactNode;
}

export function LoadedRecord<Data, Record = Data>({ read, pick, children, ...texts }: LoadedRecordProps<Data, Record>) {
  const state = recordState(read, pick);
  return state.status === "loaded" ? children(state.record) : <RecordStatus state={state} texts={texts} />;
}
