import type { WeatherField } from "../../../contract";
import { CheckboxGroup, CheckboxSetting, toggled } from "./settingsFields";
import { WEATHER_FIELDS } from "./weatherFields";

/** "Anzeigen": one check box per weather value. */
export function WeatherFieldChoice({ fields, onChange }: { fields: readonly WeatherField[]; onChange: (fields: WeatherField[]) => void }) {
  return (
    <CheckboxGroup title="Anzeigen">
      {WEATHER_FIELDS.map(({ field, label }) => (
        <CheckboxSetting
          key={field}
          label={label}
          testId={`widget-setting-weather-field-${field}`}
          checked={fields.includes(field)}
          onChange={(on) => onChange(toggled(fields, field, on))}
        />
      ))}
    </CheckboxGroup>
  );
}
