import type { WidgetBodyProps } from "../../dashboard/widgetFramework";

/** Stands in until this widget's body is built. */
export function TimetableWidget({ widget }: WidgetBodyProps) {
  return <p className="text-sm text-slate-500" data-widget-pending={widget.widgetType}>Noch nicht verfügbar.</p>;
}
