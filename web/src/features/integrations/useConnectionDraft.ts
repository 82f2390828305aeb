// A connection form's draft: the stored connection's values, taken once when
// the form is drawn (the form is drawn only with the connection in hand), so
// no later refresh of the list replaces what was typed; empty for a new one.
import { useState } from "react";

export function useConnectionDraft<Stored, Draft>(stored: Stored | null, empty: () => Draft, fill: (stored: Stored) => Draft) {
  const [draft, setDraft] = useState<Draft>(() => (stored ? fill(stored) : empty()));
  const update = (patch: Partial<Draft>) => setDraft((current) => ({ ...current, ...patch }));
  return { draft, update };
}
