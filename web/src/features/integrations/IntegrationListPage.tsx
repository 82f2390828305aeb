import { Plus } from "lucide-react";
import { useState } from "react";
import { useNavigate } from "react-router";
import type { Integration } from "../../contract";
import { ParentPage } from "../parent/ParentPage";
import { ParentPageHeader } from "../parent/ParentPageHeader";
import { FormError } from "../../ui/FormError";
import { LoadError } from "../../ui/LoadError";
import { useShownError } from "../../ui/useFailure";
import { Button } from "../../ui/Button";
import { ConfirmDialog } from "../../ui/ConfirmDialog";
import { IntegrationRow } from "./IntegrationRow";
import { IntegrationTypeDialog } from "./IntegrationTypeDialog";
import { useDeleteIntegration, useIntegrations } from "./integrationQueries";
import { deletionMessage } from "./integrationText";

export function IntegrationListPage() {
  const navigate = useNavigate();
  const list = useIntegrations();
  const remove = useDeleteIntegration();
  const removeError = useShownError(remove.error);
  const [choosing, setChoosing] = useState(false);
  const [doomed, setDoomed] = useState<Integration | null>(null);
  const integrations = list.data ?? [];

  const confirmDeletion = () => {
    if (!doomed) return;
    remove.mutate(doomed.id, { onSettled: () => setDoomed(null) });
  };

  return (
    <ParentPage>
      <ParentPageHeader
        backTo="/parents"
        eyebrow="Integrationen"
        title="Externe Verbindungen"
        action={
          <Button data-testid="integrations-new-button" onClick={() => setChoosing(true)}>
            <Plus aria-hidden="true" className="size-5" />
            Neue Verbindung
          </Button>
        }
      />
      <FormError message={removeError} testId="integrations-delete-error" />
      {list.isError && integrations.length === 0 ? (
        <LoadError lead="Verbindungen konnten nicht geladen werden." error={list.error} testId="integrations-load-error" />
      ) : !list.isFetching && integrations.length === 0 ? (
        <p data-testid="integrations-empty" className="text-slate-500">
          Noch keine Verbindungen. Lege oben eine neue Verbindung an.
        </p>
      ) : (
        <ul className="flex flex-col gap-3">
          {integrations.map((integration) => (
            <IntegrationRow key={integration.id} integration={integration} onDelete={setDoomed} />
          ))}
        </ul>
      )}
      {choosing && (
        <IntegrationTypeDialog
          onClose={() => setChoosing(false)}
          onChoose={(entry) => {
            setChoosing(false);
            navigate(`${entry.routeBase}/new`);
          }}
        />
      )}
      <ConfirmDialog
        isOpen={doomed !== null}
        title="Verbindung löschen?"
        message={doomed ? deletionMessage(doomed) : ""}
        confirmLabel="Löschen"
        variant="danger"
        isPending={remove.isPending}
        onConfirm={confirmDeletion}
        onCancel={() => setDoomed(null)}
      />
    </ParentPage>
  );
}
