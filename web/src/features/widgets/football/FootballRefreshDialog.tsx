import { Button } from "../../../ui/Button";
import { Modal } from "../../../ui/Modal";

/** Asks before a refresh spends one of the last API requests of the day. */
export function FootballRefreshDialog({ remaining, onCancel, onConfirm }: { remaining: number; onCancel: () => void; onConfirm: () => void }) {
  return (
    <Modal labelledBy="football-refresh-title" testId="football-refresh-dialog" onDismiss={onCancel}>
      <h2 id="football-refresh-title" className="text-lg font-semibold">
        Aktualisieren?
      </h2>
      <p className="mt-2 text-slate-700">Es sind nur noch {remaining} API-Anfragen übrig. Trotzdem aktualisieren?</p>
      <div className="mt-6 flex justify-end gap-2">
        <Button variant="secondary" data-testid="football-refresh-cancel" onClick={onCancel}>
          Abbrechen
        </Button>
        <Button data-testid="football-refresh-confirm" onClick={onConfirm}>
          Aktualisieren
        </Button>
      </div>
    </Modal>
  );
}
