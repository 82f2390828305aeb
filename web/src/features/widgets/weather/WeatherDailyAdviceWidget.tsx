// Hints for the day (umbrella, sun cream, air, moon, pollen, warnings): the
// core picks the day (the next one in the evening) and writes the hints;
// the widget colours them by severity.
import { Leaf, Moon, Sun, TriangleAlert, Umbrella, Wind, type LucideIcon } from "lucide-react";
import type { WeatherAdviceKind } from "../../../contract";
import { cn } from "../../../ui/cn";
import type { WidgetBodyProps } from "../../dashboard/widgetFramework";
import { formatDayLabel } from "./weatherFormat";

const SEVERITY_CLASSES: Record<string, string> = {
  ALERT: "border-red-200 bg-red-50 text-red-900",
  WATCH: "border-amber-200 bg-amber-50 text-amber-900",
  GOOD: "border-green-200 bg-green-50 text-green-900",
};
const OTHER_SEVERITY = "border-sky-200 bg-sky-50 text-sky-900";

const KIND_ICONS: Partial<Record<WeatherAdviceKind, LucideIcon>> = {
  umbrella: Umbrella,
  rain: Umbrella,
  uv: Sun,
  sunset: Sun,
  moon: Moon,
  airQuality: Wind,
  pollen: Leaf,
};

export function WeatherDailyAdviceWidget({ widget }: WidgetBodyProps) {
  if (widget.widgetType !== "weather.daily-advice" || !widget.renderData) {
    return <p className="text-sm text-slate-500">Tageshinweise werden geladen.</p>;
  }
  const data = widget.renderData;
  return (
    <div className="flex h-full flex-col gap-3">
      <p className="text-sm font-medium text-slate-600">
        {data.location?.label} - {formatDayLabel(data.targetDate)}
      </p>
      {data.items.length === 0 ? (
        <p className="text-sm text-slate-500">Keine Hinweise für diese Auswahl.</p>
      ) : (
        <ul className="grid shrink-0 gap-2 sm:grid-cols-2">
          {data.items.map((item, index) => {
            const Icon = KIND_ICONS[item.kind] ?? TriangleAlert;
            return (
              <li
                key={`${item.kind}-${index}`}
                data-testid={`weather-advice-${item.kind}`}
                data-severity={item.severity}
                className={cn("flex gap-2 rounded-xl border px-3 py-2", SEVERITY_CLASSES[item.severity] ?? OTHER_SEVERITY)}
              >
                <Icon size={20} className="mt-0.5 shrink-0" aria-hidden="true" />
                <div className="min-w-0">
                  <p className="font-semibold">{item.title}</p>
                  {item.detail ? <p className="text-sm opacity-80">{item.detail}</p> : null}
                </div>
              </li>
            );
          })}
        </ul>
      )}
      <p className="mt-auto text-[11px] text-slate-500">{data.sources.join(" · ")}</p>
    </div>
  );
}
