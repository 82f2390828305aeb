import type { RainRadarForecastEntry } from "../../../contract";
import { forecastBars } from "./radarFrames";

/** The short precipitation forecast under the radar, one bar per entry. */
export function RadarForecastChart({ entries, attributed }: { entries: readonly RainRadarForecastEntry[]; attributed: boolean }) {
  const bars = forecastBars(entries);
  return (
    <div className="rounded-xl bg-slate-50 px-3 py-2" data-testid="rain-radar-forecast">
      <div className="flex justify-between text-xs">
        <span className="font-semibold text-slate-700">ICON-D2 Prognose</span>
        {attributed ? <span className="text-slate-500">Open-Meteo</span> : null}
      </div>
      <div className="mt-1 flex items-end gap-1">
        {bars.map((bar, index) => (
          <div key={index} className="flex flex-1 flex-col items-center justify-end gap-0.5">
            <span className="text-[10px] text-slate-500">{bar.probability}</span>
            <div
              className="w-full rounded-t bg-sky-400"
              style={{ height: `${bar.heightPx}px` }}
              title={bar.title}
              data-testid="rain-radar-forecast-bar"
            />
          </div>
        ))}
      </div>
      <div className="mt-0.5 flex gap-1">
        {bars.map((bar, index) => (
          <span key={index} className="flex-1 text-center text-[10px] text-slate-500">
            {bar.labelled ? bar.time : ""}
          </span>
        ))}
      </div>
    </div>
  );
}
