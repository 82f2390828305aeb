// Today's weather: the current conditions and a row of time slots with the
// values the family chose. The core has already cut the slots to the hours
// and resolution of the settings; the widget draws what arrives.
import { Droplets, Eye, Sun, Thermometer, Umbrella, Wind } from "lucide-react";
import type { ReactNode } from "react";
import type { WeatherField, WeatherHour } from "../../../contract";
import type { WidgetBodyProps } from "../../dashboard/widgetFramework";
import { ConditionIcon } from "./ConditionIcon";
import { formatPlain, formatRain, formatVisibility, slotTime } from "./weatherFormat";

function SlotValue({ icon, children }: { icon?: ReactNode; children: ReactNode }) {
  return (
    <span className="flex items-center justify-center gap-1 whitespace-nowrap">
      {icon}
      {children}
    </span>
  );
}

function slotValues(hour: WeatherHour, fields: readonly WeatherField[]): ReactNode[] {
  const shown = new Set(fields);
  const values: ReactNode[] = [];
  if (shown.has("temperature")) values.push(<SlotValue key="t">{formatPlain(hour.temperature)} Grad</SlotValue>);
  if (shown.has("apparentTemperature"))
    values.push(<SlotValue key="a" icon={<Thermometer size={12} aria-hidden="true" />}>gef. {formatPlain(hour.apparentTemperature)} Grad</SlotValue>);
  if (shown.has("rain"))
    values.push(<SlotValue key="r" icon={<Umbrella size={12} aria-hidden="true" />}>{formatRain(hour.rain ?? hour.precipitation)} mm</SlotValue>);
  if (shown.has("snowfall")) values.push(<SlotValue key="s">{formatPlain(hour.snowfall)} cm Schnee</SlotValue>);
  if (shown.has("precipitationProbability") && hour.precipitationProbability !== null)
    values.push(<SlotValue key="p" icon={<Droplets size={12} aria-hidden="true" />}>{formatPlain(hour.precipitationProbability)}%</SlotValue>);
  if (shown.has("uvIndex") && hour.uvIndex !== null)
    values.push(<SlotValue key="u" icon={<Sun size={12} aria-hidden="true" />}>UV {formatPlain(hour.uvIndex)}</SlotValue>);
  if (shown.has("visibility")) values.push(<SlotValue key="v" icon={<Eye size={12} aria-hidden="true" />}>{formatVisibility(hour.visibility)}</SlotValue>);
  if (shown.has("wind")) values.push(<SlotValue key="w" icon={<Wind size={12} aria-hidden="true" />}>{formatPlain(hour.windSpeed)} km/h</SlotValue>);
  if (shown.has("cloudCover") && hour.cloudCover !== null) values.push(<SlotValue key="c">{formatPlain(hour.cloudCover)}% Wolken</SlotValue>);
  return values;
}

export function WeatherTodayWidget({ widget }: WidgetBodyProps) {
  if (widget.widgetType !== "weather.today-hourly" || !widget.renderData) {
    return <p className="text-sm text-slate-500">Wetterdaten werden geladen.</p>;
  }
  const data = widget.renderData;
  const fields = widget.settings.fields;
  return (
    <div className="flex h-full gap-4">
      <div className="flex w-36 shrink-0 flex-col gap-1">
        <ConditionIcon conditionKey={data.current?.condition.key ?? ""} size={44} className="text-sky-500" />
        <p className="truncate text-sm text-slate-500">{data.location?.label}</p>
        <p className="text-2xl font-semibold" data-testid="weather-current-temperature">
          {formatPlain(data.current?.temperature)} Grad
        </p>
        <p className="truncate text-sm text-slate-600" title={data.current?.condition.label}>
          {data.current?.condition.label}
        </p>
        <p className="mt-auto text-[11px] leading-tight text-slate-500">{data.attribution}</p>
      </div>
      <div className="flex min-w-0 flex-1 items-start gap-2 overflow-x-auto pb-1" data-testid="weather-hourly-row">
        {data.todayHourly.map((hour) => (
          <div
            key={hour.time}
            data-testid={`weather-hourly-slot-${slotTime(hour.time)}`}
            className="flex min-w-[5.5rem] shrink-0 flex-col items-center gap-0.5 rounded-xl bg-slate-50 px-2 py-2 text-xs text-slate-700"
          >
            <span className="font-semibold text-slate-900">{slotTime(hour.time)}</span>
            <ConditionIcon conditionKey={hour.condition.key} size={22} className="text-sky-500" />
            {slotValues(hour, fields)}
          </div>
        ))}
      </div>
    </div>
  );
}
