// "Speichern und Prüfen" of every connection form: check the input, create or
// change the connection, test it, and hand a new connection's result over to
// its edit page. Two guards beyond the plain sequence: a second press while a
// run is under way does nothing (one tap, one POST), and a connection created
// by an earlier run whose test then failed is changed, not created again.
import { useQueryClient } from "@tanstack/react-query";
import { useRef, useState } from "react";
import { useFailure } from "../../ui/useFailure";
import { useLocation, useNavigate } from "react-router";
import type * as z from "zod";
import { queryKeys } from "../../api/queryKeys";
import { IntegrationTestResult, type Integration, type IntegrationType } from "../../contract";
import { markLocalChange } from "../../events/localChange";
import { useInFlight } from "../../lib/inFlight";
import { currentCoreClient } from "../../runtime/runtimeValues";
import { connectionErrorOptions } from "./connectionErrors";
import { refreshAfterConnectionChange, sessionToken } from "./integrationQueries";
import { editPath, registryEntryOf } from "./integrationRegistry";

export interface ConnectionSaveOptions<Draft> {
  type: IntegrationType;
  integrationId: string | undefined;
  schema: z.ZodType;
  errorTexts: Readonly<Record<string, string>>;
  /** The form's draft: its failure is hidden again once the draft changes. */
  draft: Draft;
  /** Empties the password and key fields after a successful run, unless typed anew since the draft `sent`. */
  clearSecrets(sent: Draft): void;
}

/** A test result handed over through the history, checked, since history state outlives page versions. */
function handedOverResult(state: unknown): IntegrationTestResult | null {
  if (typeof state !== "object" || state === null) return null;
  const parsed = IntegrationTestResult.safeParse((state as { integrationTestResult?: unknown }).integrationTestResult);
  return parsed.success ? parsed.data : null;
}

export function useConnectionSave<Draft>(options: ConnectionSaveOptions<Draft>) {
  const queryClient = useQueryClient();
  const navigate = useNavigate();
  const location = useLocation();
  const [result, setResult] = useState<IntegrationTestResult | null>(() => handedOverResult(location.state));
  const failure = useFailure(options.draft, connectionErrorOptions(options.errorTexts));
  const guard = useInFlight();
  const createdId = useRef<string | null>(null);

  function saveAndTest(config: Record<string, unknown>) {
    const sent = options.draft;
    return guard.run(() => run(config, sent));
  }

  async function run(config: Record<string, unknown>, sent: Draft) {
    try {
      const checked = options.schema.safeParse(config);
      // Nothing is sent that the contract refuses; the refused field is named in German.
      if (!checked.success) throw checked.error;
      const input = checked.data as Record<string, unknown> & { name: string };
      const client = currentCoreClient();
      const existingId = options.integrationId ?? createdId.current;
      markLocalChange();
      const saved = existingId
        ? await client.updateIntegration(existingId, { name: input.name, config: input }, sessionToken())
        : await client.createIntegration({ type: options.type, config: input }, sessionToken());
      const isNew = !options.integrationId;
      if (isNew) createdId.current = saved.id;
      // The edit page reads the connection from the cached list: put it there at once.
      queryClient.setQueryData<Integration[]>(queryKeys.integrations(), (list) =>
        list ? [...list.filter((entry) => entry.id !== saved.id), saved] : list,
      );
      let tested: IntegrationTestResult;
      try {
        tested = await client.testIntegration(saved.id, sessionToken());
      } finally {
        // The connection exists now, whatever the test did: the list must show it.
        void refreshAfterConnectionChange(queryClient);
      }
      setResult(tested);
      failure.clear();
      options.clearSecrets(sent);
      if (isNew) {
        navigate(editPath(registryEntryOf(options.type), saved.id), { replace: true, state: { integrationTestResult: tested } });
      }
    } catch (error) {
      setResult(null);
      failure.fail(error);
    }
  }

  return { result, error: failure.text, fail: failure.fail, clearError: failure.clear, running: guard.pending, saveAndTest };
}
