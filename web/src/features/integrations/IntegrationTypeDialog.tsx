import { X } from "lucide-react";
import { Modal } from "../../ui/Modal";
import { integrationRegistry, type IntegrationRegistryEntry } from "./integrationRegistry";

export function IntegrationTypeDialog({ onChoose, onClose }: { onChoose(entry: IntegrationRegistryEntry): void; onClose(): void }) {
  return (
    <Modal testId="integration-type-dialog" labelledBy="integration-type-dialog-title" onDismiss={onClose} widthClassName="max-w-lg">
      <div className="flex items-center justify-between gap-4">
        <h2 id="integration-type-dialog-title" className="text-xl font-bold">
          Neue Verbindung
        </h2>
        <button type="button" onClick={onClose} className="inline-flex min-h-12 items-center gap-2 rounded-xl px-3 font-semibold text-slate-600 hover:bg-slate-100">
          <X aria-hidden="true" className="size-5" />
          Schliessen
        </button>
      </div>
      <ul className="mt-4 flex flex-col gap-3">
        {integrationRegistry.map((entry) => {
          const Icon = entry.icon;
          return (
            <li key={entry.type}>
              <button
                type="button"
                data-testid={`integration-type-${entry.type}`}
                onClick={() => onChoose(entry)}
                className="flex w-full items-center gap-4 rounded-2xl border border-slate-200 p-4 text-left hover:bg-slate-50"
              >
                <span className="inline-flex size-12 shrink-0 items-center justify-center rounded-xl bg-teal-100 text-teal-700">
                  <Icon aria-hidden="true" className="size-6" />
                </span>
                <span className="flex flex-col">
                  <span className="font-semibold text-slate-900">{entry.label}</span>
                  <span className="text-sm text-slate-500">{entry.description}</span>
                </span>
              </button>
            </li>
          );
        })}
      </ul>
    </Modal>
  );
}
