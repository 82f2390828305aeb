// A connection form's draft, filled from the stored connection once per
// connection id: a later refresh of the list never replaces what was typed.
import { useParams } from "react-router";
import { useState } from "react";
import type { Integration, IntegrationType } from "../../contract";
import { useIntegrations } from "./integrationQueries";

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
    setDraft(fill(stored));
  }
  const update = (patch: Partial<Draft>) => setDraft((current) => ({ ...current, ...patch }));
  return { integrationId, stored, draft, update };
}
