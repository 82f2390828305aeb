import type { WidgetSettingsFormProps } from "../../dashboard/widgetFramework";
import { draftBoolean, draftNumber, draftText } from "./draftValues";
import { CheckboxSetting, FieldLabel, NumberSetting, SelectSetting } from "./settingsFields";
import { WeatherLocationPicker } from "./WeatherLocationPicker";

export function RainRadarSettingsForm({ draft, update }: WidgetSettingsFormProps) {
  const opacity = draftNumber(draft, "opacity", 0.7);
  return (
    <div className="flex flex-col gap-4">
      <WeatherLocationPicker locationId={draftText(draft, "locationId")} onChoose={(locationId) => update({ locationId })} />
      <NumberSetting label="Zoom" testId="widget-setting-rain-radar-zoom" min={6} max={12} value={draftNumber(draft, "zoom", 8)} onChange={(zoom) => update({ zoom })} />
      <label className="flex flex-col gap-1">
        <FieldLabel>Deckkraft</FieldLabel>
        <div className="flex items-center gap-3">
          <input
            type="range"
            className="flex-1"
            data-testid="widget-setting-rain-radar-opacity"
            min={0.3}
            max={1}
            step={0.05}
            value={opacity}
            onChange={(event) => update({ opacity: Number(event.target.value) })}
          />
          <span className="w-12 text-right text-sm tabular-nums">{Math.round(opacity * 100)}%</span>
        </div>
      </label>
      <SelectSetting
        label="Zeitraum"
        testId="widget-setting-rain-radar-frame-window"
        value={draftText(draft, "frameWindow") ?? "RADAR_NOWCAST"}
        options={[{ value: "RADAR_NOWCAST", label: "Radar + Nowcast" }]}
        onChange={(frameWindow) => update({ frameWindow })}
      />
      <CheckboxSetting
        label="Automatisch abspielen"
        testId="widget-setting-rain-radar-auto-play"
        checked={draftBoolean(draft, "autoPlay", true)}
        onChange={(autoPlay) => update({ autoPlay })}
      />
      <CheckboxSetting
        label="ICON-D2 Prognose anzeigen"
        testId="widget-setting-rain-radar-show-forecast"
        checked={draftBoolean(draft, "showForecast", true)}
        onChange={(showForecast) => update({ showForecast })}
      />
    </div>
  );
}
