import type { WidgetSettingsFormProps } from "../../dashboard/widgetFramework";
import { draftList, draftNumber, draftText } from "./draftValues";
import { NumberSetting, SelectSetting } from "./settingsFields";
import { WeatherFieldChoice } from "./WeatherFieldChoice";
import { DEFAULT_TODAY_FIELDS } from "./weatherFields";
import { WeatherLocationPicker } from "./WeatherLocationPicker";

export function WeatherTodaySettingsForm({ draft, update }: WidgetSettingsFormProps) {
  return (
    <div className="flex flex-col gap-4">
      <WeatherLocationPicker locationId={draftText(draft, "locationId")} onChoose={(locationId) => update({ locationId })} />
      <NumberSetting
        label="Stunden"
        testId="widget-setting-weather-hours"
        min={3}
        max={24}
        value={draftNumber(draft, "hours", 12)}
        onChange={(hours) => update({ hours })}
      />
      <SelectSetting
        label="Auflösung"
        testId="widget-setting-weather-interval"
        value={draftText(draft, "interval") ?? "HOURLY"}
        options={[
          { value: "HOURLY", label: "Stündlich" },
          { value: "MINUTELY_15", label: "15 Minuten" },
        ]}
        onChange={(interval) => update({ interval })}
      />
      <WeatherFieldChoice fields={draftList(draft, "fields", DEFAULT_TODAY_FIELDS)} onChange={(fields) => update({ fields })} />
    </div>
  );
}
