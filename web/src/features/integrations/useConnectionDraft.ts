// A connection form's draft: the stored connection's values, taken once when
// the form is drawn (the form is drawn only with the connection in hand), so
// no later refresh of the list replaces what was typed; empty for a new one.
// An answer to a tap (a lookup, a save) fills only the fields left as they
// were at the tap.
import { useState } from "react";
import { fillUntouched, type AnswerOptions } from "../../lib/draftAnswer";

export function useConnectionDraft<Stored, Draft extends object>(stored: Stored | null, empty: () => Draft, fill: (stored: Stored) => Draft) {
  const [draft, setDraft] = useState<Draft>(() => (stored ? fill(stored) : empty()));
  const update = (patch: Partial<Draft>) => setDraft((current) => ({ ...current, ...patch }));
  const answer = (atTap: Draft, filled: Partial<Draft>, options?: AnswerOptions<Draft>) =>
    setDraft((current) => fillUntouched(current, atTap, filled, options));
  return { draft, update, answer };
}
