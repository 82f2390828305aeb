// A widget's title and settings. The drafts follow the widget while the
// dialog is open only when its values really change (a refetch that brings
// the same values keeps what the user typed), and the dialog closes only
// after its save succeeded.
import { Suspense, useState } from "react";
import type { Widget } from "../../contract";
import { useInFlight } from "../../lib/inFlight";
import { Button } from "../../ui/Button";
import { ErrorBoundary } from "../../ui/ErrorBoundary";
import { Modal } from "../../ui/Modal";
import type { WidgetSettingsData, WidgetSettingsDraft } from "./widgetFramework";
import { WidgetSettingsDataProvider } from "./WidgetSettingsDataProvider";
import { normalizeWidgetDraft, validateWidgetDraft, widgetDefinition } from "./widgetRegistry";

export interface WidgetSettingsDialogProps {
  widget: Widget;
  settingsData: WidgetSettingsData;
  /** Resolves to whether the change was saved. */
  onSave(title: string, settings: WidgetSettingsDraft): Promise<boolean>;
  onClose(): void;
}

/** Key order does not make two settings records different. */
export function stableJson(value: unknown): string {
  if (Array.isArray(value)) return `[${value.map(stableJson).join(",")}]`;
  if (value && typeof value === "object") {
    const entries = Object.entries(value as Record<string, unknown>).sort(([a], [b]) => (a < b ? -1 : a > b ? 1 : 0));
    return `{${entries.map(([key, item]) => `${JSON.stringify(key)}:${stableJson(item)}`).join(",")}}`;
  }
  return JSON.stringify(value) ?? "undefined";
}

const sourceKey = (widget: Widget) => stableJson({ id: widget.id, title: widget.title, settings: widget.settings });

export function WidgetSettingsDialog({ widget, settingsData, onSave, onClose }: WidgetSettingsDialogProps) {
  const [source, setSource] = useState(() => sourceKey(widget));
  const [title, setTitle] = useState(widget.title);
  const [draft, setDraft] = useState<WidgetSettingsDraft>(() => ({ ...(widget.settings as WidgetSettingsDraft) }));
  const saves = useInFlight();
  const saving = saves.pending;
  const [failed, setFailed] = useState(false);

  const currentSource = sourceKey(widget);
  if (currentSource !== source) {
    setSource(currentSource);
    setTitle(widget.title);
    setDraft({ ...(widget.settings as WidgetSettingsDraft) });
  }

  const definition = widgetDefinition(widget.widgetType);
  const error = validateWidgetDraft(widget.widgetType, title, draft, settingsData);
  const Form = definition?.SettingsComponent;

  const save = () =>
    saves.run(async () => {
      if (error) return;
      setFailed(false);
      const saved = await onSave(title.trim(), normalizeWidgetDraft(widget.widgetType, draft, settingsData));
      if (saved) onClose();
      else setFailed(true);
    });

  return (
    <Modal labelledBy="widget-settings-title" testId="widget-settings-dialog" widthClassName="max-w-2xl" onDismiss={onClose}>
      <div className="mb-4 flex items-center justify-between gap-4">
        <h2 id="widget-settings-title" className="text-2xl font-bold">
          Widget-Einstellungen
        </h2>
        <Button variant="secondary" data-testid="widget-settings-close-button" onClick={onClose}>
          Schliessen
        </Button>
      </div>
      <label className="mb-4 flex flex-col gap-1 font-semibold">
        Titel
        <input
          data-testid="widget-settings-title-input"
          value={title}
          onChange={(event) => setTitle(event.target.value)}
          className="rounded-xl border border-slate-300 px-3 py-2 font-normal"
        />
      </label>
      {Form && (
        <WidgetSettingsDataProvider value={settingsData}>
          <ErrorBoundary fallback={<p className="text-sm text-red-700">Widget konnte nicht geladen werden.</p>}>
            <Suspense fallback={<p className="text-sm text-slate-500">{definition.loadingLabel}</p>}>
              <Form widget={widget} draft={draft} update={(patch) => setDraft((current) => ({ ...current, ...patch }))} />
            </Suspense>
          </ErrorBoundary>
        </WidgetSettingsDataProvider>
      )}
      {error && (
        <p data-testid="widget-settings-error" className="mt-3 text-sm font-semibold text-red-700">
          {error}
        </p>
      )}
      {failed && !error && (
        <p role="alert" className="mt-3 text-sm font-semibold text-red-700">
          Einstellungen konnten nicht gespeichert werden.
        </p>
      )}
      <div className="mt-6 flex justify-end gap-2">
        <Button variant="secondary" data-testid="widget-settings-cancel-button" onClick={onClose}>
          Abbrechen
        </Button>
        <Button data-testid="widget-settings-save-button" disabled={Boolean(error) || saving} onClick={() => void save()}>
          Speichern
        </Button>
      </div>
    </Modal>
  );
}
