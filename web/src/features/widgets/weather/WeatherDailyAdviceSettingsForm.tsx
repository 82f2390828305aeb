import { useState } from "react";
import type { WidgetSettingsFormProps } from "../../dashboard/widgetFramework";
import { draftList, draftNumber, draftText } from "./draftValues";
import { CheckboxGroup, CheckboxSetting, FieldLabel, NumberSetting, SelectSetting, toggled } from "./settingsFields";
import { useDebouncedText } from "./useDebouncedText";
import { arsFromSearchText } from "./warningRegion";
import { ADVICE_KINDS, DEFAULT_VISIBLE_ADVICE } from "./weatherFields";
import { WeatherLocationPicker } from "./WeatherLocationPicker";
import { MIN_SEARCH_LENGTH, usePollenRegions, useWarningRegionSearch } from "./weatherSearchQueries";

const NO_VALUE = "";

export function WeatherDailyAdviceSettingsForm({ draft, update }: WidgetSettingsFormProps) {
  const pollen = usePollenRegions();
  const visible = draftList(draft, "visibleAdvice", DEFAULT_VISIBLE_ADVICE);
  const pollenRegionId = typeof draft.pollenPartRegionId === "number" ? draft.pollenPartRegionId : null;
  return (
    <div className="flex flex-col gap-4">
      <WeatherLocationPicker locationId={draftText(draft, "locationId")} onChoose={(locationId) => update({ locationId })} />
      <NumberSetting
        label="Ab Uhrzeit morgen anzeigen"
        testId="widget-setting-daily-advice-day-switch-hour"
        min={0}
        max={23}
        value={draftNumber(draft, "daySwitchHour", 20)}
        onChange={(daySwitchHour) => update({ daySwitchHour })}
      />
      <CheckboxGroup title="Hinweise anzeigen">
        {ADVICE_KINDS.map(({ kind, label }) => (
          <CheckboxSetting
            key={kind}
            label={label}
            testId={`widget-setting-daily-advice-visible-${kind}`}
            checked={visible.includes(kind)}
            onChange={(on) => update({ visibleAdvice: toggled(visible, kind, on) })}
          />
        ))}
      </CheckboxGroup>
      <SelectSetting
        label="Pollenregion"
        testId="widget-setting-daily-advice-pollen-region"
        value={pollenRegionId === null ? NO_VALUE : String(pollenRegionId)}
        options={[
          { value: NO_VALUE, label: "Keine Pollenregion" },
          ...(pollen.data ?? []).map((region) => ({ value: String(region.partRegionId), label: `${region.regionName} - ${region.partRegionName}` })),
        ]}
        onChange={(value) => update({ pollenPartRegionId: value === NO_VALUE ? null : Number(value) })}
      />
      <WarningRegionChoice ninaArs={draftText(draft, "ninaArs")} onChange={(ninaArs) => update({ ninaArs })} />
    </div>
  );
}

function WarningRegionChoice({ ninaArs, onChange }: { ninaArs: string | null; onChange: (ars: string | null) => void }) {
  const [text, setText] = useState("");
  const searchText = useDebouncedText(text);
  const search = useWarningRegionSearch(searchText);
  const typedArs = arsFromSearchText(text);
  const results = searchText.length >= MIN_SEARCH_LENGTH ? (search.data ?? []) : [];
  const foundNothing = searchText.length >= MIN_SEARCH_LENGTH && !search.isFetching && (search.isError || (search.isSuccess && results.length === 0));
  const stored = ninaArs === null ? [] : [{ value: ninaArs, label: `Aktuell: ${ninaArs}` }];
  return (
    <div className="flex flex-col gap-2">
      <label className="flex flex-col gap-1">
        <FieldLabel>Warnregion</FieldLabel>
        <input
          type="text"
          className="rounded-lg border border-slate-300 px-3 py-2"
          data-testid="widget-setting-daily-advice-warning-region-search"
          placeholder="Kreis suchen oder ARS eingeben"
          value={text}
          onChange={(event) => setText(event.target.value)}
        />
      </label>
      <p className="text-xs text-slate-500">
        Suche in bundesweiter Kreis-Liste oder direkte ARS-Eingabe. NINA braucht den 12-stelligen ARS auf Kreisebene.
      </p>
      {typedArs ? (
        <button
          type="button"
          className="self-start rounded-lg bg-slate-100 px-3 py-2 text-sm font-medium hover:bg-slate-200"
          data-testid="widget-setting-daily-advice-warning-region-apply"
          onClick={() => onChange(typedArs)}
        >
          ARS {typedArs} übernehmen
        </button>
      ) : null}
      <select
        aria-label="Warnregion"
        className="rounded-lg border border-slate-300 bg-white px-3 py-2"
        data-testid="widget-setting-daily-advice-warning-region"
        value={ninaArs ?? NO_VALUE}
        onChange={(event) => onChange(event.target.value === NO_VALUE ? null : event.target.value)}
      >
        {[
          { value: NO_VALUE, label: "Keine Warnregion" },
          ...stored,
          ...results.map((region) => ({ value: region.ars, label: region.state ? `${region.name}, ${region.state}` : region.name })),
        ].map((option, index) => (
          <option key={`${option.value}-${index}`} value={option.value}>
            {option.label}
          </option>
        ))}
      </select>
      {foundNothing && typedArs === null ? (
        <p className="text-sm text-amber-700" data-testid="widget-setting-daily-advice-warning-region-hint">
          Keine Treffer in der Kreis-Liste. Bitte Kreisnamen oder ARS prüfen.
        </p>
      ) : null}
    </div>
  );
}
