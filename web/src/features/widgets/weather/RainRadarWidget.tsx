// The rain radar: a map around the location with the radar images animated
// over their time series, a slider with time marks, and a short forecast
// chart. Frames advance every 900 ms while the widget is on screen, whether
// or not the last image came: on a slow line the map shows the newest frame
// whose image has come and the caption names that frame, and a broken image
// neither floods the service nor stops the animation.
import { Pause, Play } from "lucide-react";
import { useEffect, useRef, useState } from "react";
import type { RainRadarData, RainRadarSettings } from "../../../contract";
import { httpTemplateOrNull, httpUrlOrNull } from "../../../lib/httpUrl";
import { lazyNamed, useLazyReady } from "../../../lib/lazyNamed";
import { cn } from "../../../ui/cn";
import { useFamilyTimeZone } from "../../dashboard/useFamilyTimeZone";
import type { WidgetBodyProps } from "../../dashboard/widgetFramework";
import { RadarForecastChart } from "./RadarForecastChart";
import type { RadarMapProps } from "./RadarMap";
import {
  RADAR_FRAME_MS,
  formatFrameTime,
  formatLastFrameTime,
  initialFrameIndex,
  nextFrameIndex,
  tickMarks,
} from "./radarFrames";
import { useSeenOnScreen, useShownOnScreen } from "./useShownOnScreen";

// The map library is the largest piece of the dashboard: it loads when the
// radar first comes near the screen, not with a dashboard that has it further down.
const RadarMap = lazyNamed<RadarMapProps, typeof import("./RadarMap")>(() => import("./RadarMap"), "RadarMap");

/** Loads the map's code ahead, for a screen that will show the radar at once. */
export const preloadRadarMap = (): Promise<void> => RadarMap.preload();

/** The base map when the core names no tile server of its own. */
export const DEFAULT_TILE_URL = "https://tile.openstreetmap.org/{z}/{x}/{y}.png";
export const DEFAULT_TILE_ATTRIBUTION = "© OpenStreetMap-Mitwirkende";

const NO_TIME_SERIES = "DWD-Zeitreihe gerade nicht erreichbar. Aktueller WMS-Layer wird ohne Animation geladen.";

/** The base layer's address and the attribution that goes with it. */
export function baseMap(data: Pick<RainRadarData, "tileUrl" | "tileAttribution">): { url: string; attribution: string } {
  const url = httpTemplateOrNull(data.tileUrl);
  if (url === null) return { url: DEFAULT_TILE_URL, attribution: DEFAULT_TILE_ATTRIBUTION };
  return { url, attribution: data.tileAttribution ?? "" };
}

export function RainRadarWidget({ widget }: WidgetBodyProps) {
  if (widget.widgetType !== "weather.rain-radar" || !widget.renderData?.location) {
    return <p className="text-sm text-slate-500">Regenradar wird geladen.</p>;
  }
  return <RainRadar widgetId={widget.id} settings={widget.settings} data={widget.renderData} />;
}

interface RainRadarProps {
  widgetId: string;
  settings: RainRadarSettings;
  data: RainRadarData;
}

function RainRadar({ widgetId, settings, data }: RainRadarProps) {
  const rootRef = useRef<HTMLDivElement>(null);
  const { times } = data;
  const lastIndex = times.length - 1;

  // New render data (every dashboard refresh) starts again at the default frame.
  const [frame, setFrame] = useState(() => initialFrameIndex(times, data.defaultTime));
  const [framesOf, setFramesOf] = useState(data);
  if (framesOf !== data) {
    setFramesOf(data);
    setFrame(initialFrameIndex(times, data.defaultTime));
  }

  const playKey = `${widgetId}:${settings.autoPlay}`;
  const [playing, setPlaying] = useState(settings.autoPlay);
  const [playingFor, setPlayingFor] = useState(playKey);
  if (playingFor !== playKey) {
    setPlayingFor(playKey);
    setPlaying(settings.autoPlay);
  }

  const currentTime = times[frame] ?? data.defaultTime ?? null;
  const [shownTime, setShownTime] = useState<string | null | undefined>(undefined);
  // The caption names the frame on view; until its image has come, the one asked for.
  const captionTime = shownTime && times.includes(shownTime) ? shownTime : currentTime;
  const timeZone = useFamilyTimeZone();

  const onScreen = useShownOnScreen(rootRef);
  const mapReady = useLazyReady(RadarMap, useSeenOnScreen(rootRef));
  const animating = playing && times.length > 1 && onScreen;
  useEffect(() => {
    if (!animating) return;
    const count = times.length;
    const timer = setInterval(() => setFrame((index) => nextFrameIndex(index, count)), RADAR_FRAME_MS);
    return () => clearInterval(timer);
  }, [animating, times.length]);

  const step = (delta: number) => {
    setPlaying(false);
    setFrame((index) => Math.min(Math.max(index + delta, 0), Math.max(lastIndex, 0)));
  };

  const location = data.location!;
  const base = baseMap(data);
  const marks = tickMarks(times);
  const cannotStep = times.length <= 1;

  return (
    <div
      ref={rootRef}
      className="flex h-full flex-col gap-2"
      data-testid="rain-radar"
      data-shown-time={shownTime ?? undefined}
      data-animating={animating ? "true" : "false"}
    >
      <div className="relative min-h-[18rem] flex-1 overflow-hidden rounded-xl bg-slate-100">
        {mapReady && (
          <RadarMap
            latitude={location.latitude}
            longitude={location.longitude}
            zoom={settings.zoom}
            tileUrl={base.url}
            wmsUrl={httpUrlOrNull(data.wmsUrl)}
            layer={data.layer}
            opacity={settings.opacity}
            time={currentTime}
            onFrameShown={setShownTime}
          />
        )}
        <div className="pointer-events-none absolute left-2 top-2 z-[1000] rounded-lg bg-white/90 px-2 py-1 text-xs shadow-sm">
          <span className="font-semibold">Regenradar</span> <span className="text-slate-600">{location.label}</span>
        </div>
        {base.attribution ? (
          <div
            className="absolute bottom-0 right-0 z-[1000] rounded-tl bg-white/80 px-1.5 py-0.5 text-[10px] text-slate-600"
            data-testid="rain-radar-tile-attribution"
          >
            {base.attribution}
          </div>
        ) : null}
      </div>

      {times.length === 0 ? <p className="text-sm text-amber-700">{NO_TIME_SERIES}</p> : null}

      <div className="flex items-center gap-2">
        <button
          type="button"
          className="widget-action rounded-lg bg-slate-100 px-3 py-2 text-sm font-medium disabled:opacity-40"
          data-testid="rain-radar-previous"
          disabled={cannotStep}
          onClick={() => step(-1)}
        >
          Zurück
        </button>
        <button
          type="button"
          className="widget-action rounded-lg bg-slate-900 p-2 text-white disabled:opacity-40"
          data-testid="rain-radar-play"
          title={playing ? "Pausieren" : "Abspielen"}
          aria-label={playing ? "Pausieren" : "Abspielen"}
          disabled={cannotStep}
          onClick={() => setPlaying((value) => !value)}
        >
          {playing ? <Pause size={18} aria-hidden="true" /> : <Play size={18} aria-hidden="true" />}
        </button>
        <button
          type="button"
          className="widget-action rounded-lg bg-slate-100 px-3 py-2 text-sm font-medium disabled:opacity-40"
          data-testid="rain-radar-next"
          disabled={cannotStep}
          onClick={() => step(1)}
        >
          Vor
        </button>
        <div className="relative flex-1">
          <input
            type="range"
            className="widget-action w-full"
            aria-label="Radar-Zeit"
            data-testid="rain-radar-slider"
            min={0}
            max={Math.max(lastIndex, 0)}
            step={1}
            value={Math.min(frame, Math.max(lastIndex, 0))}
            disabled={times.length === 0}
            onPointerDown={() => setPlaying(false)}
            onChange={(event) => {
              setPlaying(false);
              setFrame(Number(event.target.value));
            }}
          />
          {marks.length > 0 ? (
            <div className="relative h-5" data-testid="rain-radar-ticks">
              {marks.map((mark) => {
                const current = mark.index === frame;
                const position = mark.index / lastIndex;
                return (
                  <span
                    key={mark.index}
                    data-testid="rain-radar-tick"
                    data-current={current ? "true" : undefined}
                    className={cn(
                      // Marks at the ends stay inside the slider's width.
                      "absolute whitespace-nowrap",
                      position === 0 ? "" : position === 1 ? "-translate-x-full" : "-translate-x-1/2",
                      current ? "text-xs font-semibold text-slate-900" : "text-[10px] text-slate-500",
                    )}
                    style={{ left: `${position * 100}%` }}
                  >
                    {mark.label}
                  </span>
                );
              })}
            </div>
          ) : null}
        </div>
      </div>

      <div className="flex justify-between text-xs text-slate-600">
        <span data-testid="rain-radar-frame-time">{captionTime !== null && times.length > 0 ? formatFrameTime(captionTime, timeZone) : "Keine Zeitreihe verfügbar"}</span>
        {times.length > 0 ? <span>bis {formatLastFrameTime(times[lastIndex], timeZone)}</span> : null}
      </div>

      {data.forecast.length > 0 ? <RadarForecastChart entries={data.forecast} attributed={data.forecastAttribution !== null} /> : null}

      <p className="text-[11px] text-slate-500">{data.attribution}</p>
    </div>
  );
}
