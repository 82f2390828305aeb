import { useState } from "react";
import { Button } from "../../ui/Button";
import { useFailure, useShownError } from "../../ui/useFailure";
import { ShutdownDialog } from "./ShutdownDialog";
import type { SystemActions } from "./systemQueries";
import { ErrorLine, SystemCard } from "./SystemCard";

export interface PowerCardProps {
  mayRestart: boolean;
  mayShutdown: boolean;
  restart: SystemActions["restart"];
  shutdown: SystemActions["shutdown"];
}

export function PowerCard({ mayRestart, mayShutdown, restart, shutdown }: PowerCardProps) {
  const [dialogOpen, setDialogOpen] = useState(false);
  const [pin, setPin] = useState("");
  // The dialog covers the card, so its failure is told inside it too, until the PIN is typed again.
  const dialogFailure = useFailure(pin);
  const restartError = useShownError(restart.error);
  const shutdownError = useShownError(shutdown.error);
  const closeDialog = () => {
    setDialogOpen(false);
    setPin("");
    dialogFailure.clear();
  };
  // The buttons keep their "eingeleitet" text until the page is reloaded; a failed request may be tried again.
  const restarted = restart.isSuccess;
  const shutDown = shutdown.isSuccess;
  return (
    <SystemCard
      title={mayShutdown ? "Anwendung beenden/neustarten" : "Neustart"}
      testId="runtime-power-card"
    >
      <p className="text-sm text-slate-600">
        {mayShutdown
          ? "Starte den Server-Prozess neu oder beende mit passendem Recht den Supervisor und alle Kiosk-Prozesse."
          : "Starte den Server-Prozess neu."}
      </p>
      <div className="flex flex-wrap gap-3">
        {mayRestart && (
          <Button
            variant="secondary"
            data-testid="system-restart-button"
            disabled={restart.isPending || restarted}
            onClick={() => restart.mutate()}
          >
            {restarted ? "Neustart eingeleitet …" : "Programm neustarten"}
          </Button>
        )}
        {mayShutdown && (
          <Button
            data-testid="runtime-shutdown-button"
            className="bg-red-600 hover:bg-red-700"
            disabled={shutdown.isPending || shutDown}
            onClick={() => setDialogOpen(true)}
          >
            {shutDown ? "Beenden eingeleitet …" : "Anwendung beenden"}
          </Button>
        )}
      </div>
      {restartError && <ErrorLine>{restartError}</ErrorLine>}
      {shutdownError && <ErrorLine testId="runtime-shutdown-error">{shutdownError}</ErrorLine>}
      {dialogOpen && (
        <ShutdownDialog
          pin={pin}
          onPinChange={setPin}
          pending={shutdown.isPending}
          error={dialogFailure.text}
          onCancel={closeDialog}
          onConfirm={() => shutdown.mutate(pin, { onSuccess: closeDialog, onError: dialogFailure.fail })}
        />
      )}
    </SystemCard>
  );
}
