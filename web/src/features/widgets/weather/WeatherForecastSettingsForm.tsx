import type { WidgetSettingsFormProps } from "../../dashboard/widgetFramework";
import { draftList, draftNumber, draftText } from "./draftValues";
import { NumberSetting } from "./settingsFields";
import { WeatherFieldChoice } from "./WeatherFieldChoice";
import { DEFAULT_MULTI_DAY_FIELDS } from "./weatherFields";
import { WeatherLocationPicker } from "./WeatherLocationPicker";

export function WeatherForecastSettingsForm({ draft, update }: WidgetSettingsFormProps) {
  return (
    <div className="flex flex-col gap-4">
      <WeatherLocationPicker locationId={draftText(draft, "locationId")} onChoose={(locationId) => update({ locationId })} />
      <NumberSetting
        label="Tage"
        testId="widget-setting-weather-days"
        min={2}
        max={16}
        value={draftNumber(draft, "days", 5)}
        onChange={(days) => update({ days })}
      />
      <WeatherFieldChoice fields={draftList(draft, "fields", DEFAULT_MULTI_DAY_FIELDS)} onChange={(fields) => update({ fields })} />
    </div>
  );
}
