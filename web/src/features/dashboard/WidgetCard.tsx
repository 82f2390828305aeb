// One widget on a dashboard: its title and status, the edit buttons while
// editing, and its body, which loads lazily and fails on its own.
import { Settings, Trash2 } from "lucide-react";
import { Suspense, useEffect, useLayoutEffect, useRef } from "react";
import { isRefusedWidget } from "../../api/dashboardWidgets";
import type { Widget } from "../../contract";
import { cn } from "../../ui/cn";
import { ErrorBoundary } from "../../ui/ErrorBoundary";
import { rowsForContentHeight } from "./gridLayout";
import { widgetDefinition } from "./widgetRegistry";

const STATUS_TEXT: Partial<Record<Widget["status"], string>> = {
  CONFIG_REQUIRED: "Konfiguration fehlt",
  UNAVAILABLE: "Daten nicht verfügbar",
};

export interface WidgetCardProps {
  widget: Widget;
  editMode: boolean;
  autoHeight: boolean;
  onOpenSettings(): void;
  onDelete(): void;
  /** Rows the content needs, reported for widgets whose height follows content. */
  onMeasure(widgetId: string, rows: number): void;
}

const LOAD_FAILED = <p className="text-sm font-semibold text-red-700">Widget konnte nicht geladen werden.</p>;

function WidgetBody({ widget }: { widget: Widget }) {
  const definition = widgetDefinition(widget.widgetType);
  if (!definition) {
    return (
      <p data-testid={`widget-unsupported-${widget.id}`} className="text-sm font-semibold text-red-700">
        Widget-Typ wird nicht unterstützt: {widget.widgetType}
      </p>
    );
  }
  // Data the contract refused fails here, in the widget's own place, like a body that fails to draw.
  if (isRefusedWidget(widget)) return LOAD_FAILED;
  const Body = definition.Component;
  return (
    <ErrorBoundary
      resetKey={widget.id}
      fallback={LOAD_FAILED}
    >
      <Suspense fallback={<p className="text-sm text-slate-500">{definition.loadingLabel}</p>}>
        <Body widget={widget} />
      </Suspense>
    </ErrorBoundary>
  );
}

export function WidgetCard({ widget, editMode, autoHeight, onOpenSettings, onDelete, onMeasure }: WidgetCardProps) {
  const cardRef = useRef<HTMLElement>(null);
  // The body's area: it fills what the card's chrome (padding, border, title, gaps) leaves.
  const areaRef = useRef<HTMLDivElement>(null);
  // The measured block keeps its natural height: the card around it follows the grid, the block never does.
  const contentRef = useRef<HTMLDivElement>(null);
  const status = STATUS_TEXT[widget.status];

  const measure = useRef(() => {});
  useLayoutEffect(() => {
    measure.current = () => {
      const card = cardRef.current;
      const area = areaRef.current;
      const block = contentRef.current;
      if (!card || !area || !block || !autoHeight) return;
      const chrome = Math.ceil(card.getBoundingClientRect().height - area.getBoundingClientRect().height);
      onMeasure(widget.id, rowsForContentHeight(block.scrollHeight, chrome));
    };
  });
  useEffect(() => {
    measure.current();
  }, [widget.renderData, widget.settings, autoHeight]);
  useEffect(() => {
    const card = cardRef.current;
    const block = contentRef.current;
    if (!card || !block || !autoHeight || typeof ResizeObserver === "undefined") return;
    // The card too: its title or status line may change the chrome.
    const observer = new ResizeObserver(() => measure.current());
    observer.observe(block);
    observer.observe(card);
    return () => observer.disconnect();
  }, [autoHeight]);

  return (
    <article
      ref={cardRef}
      data-testid={`dashboard-widget-${widget.id}`}
      data-widget-type={widget.widgetType}
      className={cn(
        // Clipped always: before the first measurement an auto-height body is taller than its rows.
        "flex h-full flex-col overflow-hidden rounded-3xl border border-slate-200 bg-white px-5 py-4 text-slate-900 shadow-sm",
        editMode && "ring-2 ring-sky-100",
        !widget.enabled && "opacity-60",
      )}
    >
      <header className="flex items-start justify-between gap-3">
        <div className="min-w-0">
          <h3 data-testid={`dashboard-widget-title-${widget.id}`} className="truncate text-lg font-semibold text-slate-900">
            {widget.title}
          </h3>
          {status && <p className="text-sm font-medium text-amber-700">{status}</p>}
        </div>
        {editMode && (
          <div className="flex shrink-0 items-center gap-1">
            <button
              type="button"
              title="Verschieben"
              aria-label="Verschieben"
              className="widget-drag-handle cursor-grab rounded-lg px-3 py-2 font-mono font-bold text-slate-500 hover:bg-slate-100 active:cursor-grabbing"
            >
              ::
            </button>
            <button
              type="button"
              data-testid={`widget-settings-${widget.id}`}
              title="Einstellungen"
              aria-label="Einstellungen"
              onClick={onOpenSettings}
              className="widget-action rounded-lg p-2 text-slate-600 hover:bg-slate-100"
            >
              <Settings aria-hidden="true" className="size-5" />
            </button>
            <button
              type="button"
              data-testid={`widget-delete-${widget.id}`}
              title="Löschen"
              aria-label="Löschen"
              onClick={onDelete}
              className="widget-action rounded-lg p-2 text-red-600 hover:bg-red-50"
            >
              <Trash2 aria-hidden="true" className="size-5" />
            </button>
          </div>
        )}
      </header>
      {/* A body taller than a card of fixed height scrolls inside the card; a swipe at its end, or over a
          card with nothing to scroll, moves the page on. */}
      <div ref={areaRef} className={cn("mt-2 min-h-0 flex-1", autoHeight ? "overflow-hidden" : "overflow-y-auto")}>
        <div ref={contentRef} className={cn("widget-content", !autoHeight && "h-full")}>
          <WidgetBody widget={widget} />
        </div>
      </div>
    </article>
  );
}
