import type { DashboardScope, WidgetCatalogEntry, WidgetType } from "../../contract";
import { Button } from "../../ui/Button";
import { LoadError } from "../../ui/LoadError";
import { Modal } from "../../ui/Modal";
import { groupCatalog, widgetIcon } from "./widgetRegistry";

export interface WidgetCatalogDialogProps {
  entries: WidgetCatalogEntry[];
  loading: boolean;
  /** Why the catalogue could not be read, when it could not; a failed load is never told as an empty catalogue. */
  loadError: unknown;
  scope: DashboardScope;
  mayAddParentWidgets: boolean;
  onAdd(widgetType: WidgetType): void;
  onClose(): void;
}

export function WidgetCatalogDialog({ entries, loading, loadError, scope, mayAddParentWidgets, onAdd, onClose }: WidgetCatalogDialogProps) {
  const categories = groupCatalog(entries, scope, mayAddParentWidgets);
  const failed = loadError !== null && loadError !== undefined;
  return (
    <Modal labelledBy="widget-catalog-title" testId="widget-catalog-dialog" widthClassName="max-w-3xl" onDismiss={onClose}>
      <div className="mb-4 flex items-center justify-between gap-4">
        <h2 id="widget-catalog-title" className="text-2xl font-bold">
          Widget hinzufügen
        </h2>
        <Button variant="secondary" onClick={onClose}>
          Schliessen
        </Button>
      </div>
      {loading && <p className="text-slate-500">Widgets werden geladen...</p>}
      {!loading && failed && <LoadError lead="Widgets konnten nicht geladen werden." error={loadError} testId="widget-catalog-error" />}
      {!loading && !failed && categories.length === 0 && <p className="text-slate-500">Keine Widgets verfügbar.</p>}
      <div className="flex flex-col gap-5">
        {categories.map(({ category, entries: items }) => (
          <section key={category}>
            <h3 className="mb-2 text-sm font-semibold tracking-wide text-slate-500 uppercase">{category}</h3>
            <div className="grid grid-cols-1 gap-2 sm:grid-cols-2">
              {items.map((entry) => {
                const Icon = widgetIcon(entry.widgetType);
                return (
                  <button
                    key={entry.widgetType}
                    type="button"
                    data-testid={`widget-catalog-item-${entry.widgetType}`}
                    onClick={() => onAdd(entry.widgetType)}
                    className="flex items-start gap-3 rounded-2xl border border-slate-200 p-3 text-left hover:border-sky-300 hover:bg-sky-50"
                  >
                    <Icon aria-hidden="true" className="mt-0.5 size-6 shrink-0 text-sky-700" />
                    <span>
                      <span className="block font-semibold">{entry.title}</span>
                      <span className="block text-sm text-slate-600">{entry.description}</span>
                    </span>
                  </button>
                );
              })}
            </div>
          </section>
        ))}
      </div>
    </Modal>
  );
}
