// A connection form's draft, filled from the stored connection once per
// connection id, and only into fields that are still empty: neither a later
// refresh of the list nor a list that arrives after the first keystrokes
// replaces what was typed.
import { useParams } from "react-router";
import { useState } from "react";
import type { Integration, IntegrationType } from "../../contract";
import { useIntegrations } from "./integrationQueries";

/** The stored values, except where the draft already holds typed text. */
export function keepTyped<Draft>(current: Draft, filled: Draft): Draft {
  const merged = { ...filled };
  for (const key of Object.keys(filled as object) as Array<keyof Draft>) {
    const typed = current[key];
    if (typeof typed === "string" && typed !== "") merged[key] = typed;
  }
  return merged;
}

export function useConnectionDraft<Type extends IntegrationType, Draft>(
  type: Type,
  integrationIdProp: string | undefined,
  empty: () => Draft,
  fill: (stored: Extract<Integration, { type: Type }>) => Draft,
) {
  const params = useParams();
  const integrationId = integrationIdProp ?? params.integrationId;
  const list = useIntegrations();
  const stored = integrationId
    ? (list.data?.find((entry) => entry.id === integrationId && entry.type === type) as Extract<Integration, { type: Type }> | undefined)
    : undefined;
  const [draft, setDraft] = useState<Draft>(empty);
  const [filledFor, setFilledFor] = useState<string | null>(null);
  if (stored && stored.id !== filledFor) {
    setFilledFor(stored.id);
    const filled = fill(stored);
    setDraft((current) => keepTyped(current, filled));
  }
  const update = (patch: Partial<Draft>) => setDraft((current) => ({ ...current, ...patch }));
  return { integrationId, stored, draft, update };
}
