import { LoaderCircle } from "lucide-react";
import { Button } from "../../ui/Button";
import { useShownError } from "../../ui/useFailure";
import { useUpdateInstallStatus, useUpdateState, type SystemActions } from "./systemQueries";
import { ErrorLine, InfoRows, SmallButton, SystemCard } from "./SystemCard";
import { updateView } from "./updateView";

export interface UpdateCardProps {
  token: string | null;
  mayUpdate: boolean;
  startUpdate: SystemActions["startUpdate"];
  restartForUpdate: SystemActions["restartForUpdate"];
}

function Spinner() {
  return <LoaderCircle aria-hidden="true" className="size-4 animate-spin" />;
}

export function UpdateCard({ token, mayUpdate, startUpdate, restartForUpdate }: UpdateCardProps) {
  const state = useUpdateState(token, mayUpdate);
  const install = useUpdateInstallStatus(token, mayUpdate);
  const view = updateView({
    state: state.data,
    stateLoading: state.isLoading,
    install: install.data,
    starting: startUpdate.isPending,
    mayUpdate,
  });
  const firstError = useShownError([state.error, startUpdate.error, restartForUpdate.error].find((error) => error != null));
  return (
    <SystemCard
      title="Update"
      testId="system-update-card"
      action={
        mayUpdate ? (
          <SmallButton disabled={state.isFetching || view.running} onClick={() => void state.refetch()}>
            Prüfen
          </SmallButton>
        ) : undefined
      }
    >
      <InfoRows
        rows={[
          ["Aktuell", view.current],
          ["Neueste", view.latest],
          ["Status", view.status],
        ]}
      />
      {view.configMissing && <p className="text-sm text-amber-700">Update-Konfiguration fehlt.</p>}
      {view.runningText && (
        <p className="flex items-center gap-2 text-sm text-slate-700" data-testid="system-update-progress">
          <Spinner />
          {view.runningText}
        </p>
      )}
      {view.failedText && <ErrorLine>{view.failedText}</ErrorLine>}
      {view.restartText && <p className="text-sm font-medium text-slate-800">{view.restartText}</p>}
      <div className="flex flex-wrap gap-3">
        {view.showInstall && (
          <Button disabled={view.running} onClick={() => startUpdate.mutate()}>
            {view.running && <Spinner />}
            Update installieren
          </Button>
        )}
        {view.showRestart && (
          <Button disabled={restartForUpdate.isPending} onClick={() => restartForUpdate.mutate()}>
            Neustarten
          </Button>
        )}
      </div>
      {firstError && <ErrorLine>{firstError}</ErrorLine>}
    </SystemCard>
  );
}
