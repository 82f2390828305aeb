// The next days: minimum and maximum temperature and the chosen values per
// day. Apparent temperature, snowfall, visibility and cloud cover are hourly
// values and have no place in a day card.
import type { WeatherDay, WeatherField } from "../../../contract";
import type { WidgetBodyProps } from "../../dashboard/widgetFramework";
import { ConditionIcon } from "./ConditionIcon";
import { formatDayLabel, formatPlain } from "./weatherFormat";

function dayValues(day: WeatherDay, fields: readonly WeatherField[]): string[] {
  const shown = new Set(fields);
  const values: string[] = [];
  if (shown.has("temperature")) values.push(`${formatPlain(day.temperatureMin)} / ${formatPlain(day.temperatureMax)} Grad`);
  if (shown.has("rain")) values.push(`${formatPlain(day.rainSum)} mm`);
  if (shown.has("precipitationProbability")) values.push(`${formatPlain(day.precipitationProbabilityMax)}%`);
  if (shown.has("uvIndex")) values.push(`UV ${formatPlain(day.uvIndexMax)}`);
  if (shown.has("wind")) values.push(`${formatPlain(day.windSpeedMax)} km/h`);
  return values;
}

export function WeatherForecastWidget({ widget }: WidgetBodyProps) {
  if (widget.widgetType !== "weather.multi-day" || !widget.renderData) {
    return <p className="text-sm text-slate-500">Wetterdaten werden geladen.</p>;
  }
  const data = widget.renderData;
  return (
    <div className="flex h-full flex-col gap-2">
      <p className="text-sm font-medium text-slate-600">{data.location?.label}</p>
      <div className="flex shrink-0 gap-2 overflow-x-auto pb-1" data-testid="weather-days-row">
        {data.nextDays.map((day) => (
          <div
            key={day.date}
            data-testid={`weather-day-${day.date}`}
            className="flex min-w-[9rem] shrink-0 flex-col gap-0.5 rounded-xl bg-slate-50 px-3 py-2 text-xs text-slate-700"
          >
            <div className="flex items-center justify-between gap-2">
              <span className="text-sm font-semibold text-slate-900">{formatDayLabel(day.date)}</span>
              <ConditionIcon conditionKey={day.condition.key} size={22} className="text-sky-500" />
            </div>
            <span className="truncate text-slate-500" title={day.condition.label}>
              {day.condition.label}
            </span>
            {dayValues(day, widget.settings.fields).map((value, index) => (
              <span key={index}>{value}</span>
            ))}
          </div>
        ))}
      </div>
      <p className="mt-auto text-[11px] text-slate-500">{data.attribution}</p>
    </div>
  );
}
