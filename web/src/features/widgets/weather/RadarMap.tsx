// The radar's map: Leaflet with a raster tile base layer, the radar images
// over it as WMS tiles, and a dot at the location. Leaflet and its
// stylesheet travel with this module, so only a dashboard with a radar
// loads them.
import L from "leaflet";
import "leaflet/dist/leaflet.css";
import { useEffect, useRef } from "react";
import { RadarLayerSwap } from "./radarLayerSwap";

export interface RadarMapProps {
  latitude: number;
  longitude: number;
  zoom: number;
  /** A z/x/y tile address template, already checked to be http(s). */
  tileUrl: string;
  /** The WMS address, already checked to be http(s); null draws no radar. */
  wmsUrl: string | null;
  layer: string;
  opacity: number;
  /** The frame's time stamp; null draws the current radar without a time. */
  time: string | null;
  /** Called once the frame's image is on view. */
  onFrameShown: (time: string | null) => void;
}

function radarLayer(map: L.Map, wmsUrl: string, layer: string, time: string | null): L.TileLayer.WMS {
  const options: L.WMSOptions & { time?: string } = { layers: layer, format: "image/png", transparent: true, opacity: 0 };
  if (time !== null) options.time = time;
  return L.tileLayer.wms(wmsUrl, options).addTo(map);
}

export function RadarMap({ latitude, longitude, zoom, tileUrl, wmsUrl, layer, opacity, time, onFrameShown }: RadarMapProps) {
  const containerRef = useRef<HTMLDivElement>(null);
  const mapRef = useRef<L.Map | null>(null);
  const swapRef = useRef<RadarLayerSwap<L.TileLayer.WMS> | null>(null);
  const latest = useRef({ opacity, onFrameShown });
  useEffect(() => {
    latest.current = { opacity, onFrameShown };
  });

  // The map itself, once per mount; the view and layers follow below.
  useEffect(() => {
    const container = containerRef.current;
    if (!container) return;
    // The map stays centred at the widget's zoom: it takes no wheel, drag, pinch, tap or key, so the page
    // scrolls over it on a touch screen and a swipe never pans the rain out of view.
    const map = L.map(container, {
      zoomControl: false,
      attributionControl: false,
      dragging: false,
      touchZoom: false,
      scrollWheelZoom: false,
      doubleClickZoom: false,
      boxZoom: false,
      keyboard: false,
    });
    mapRef.current = map;
    let observer: ResizeObserver | undefined;
    if (typeof ResizeObserver !== "undefined") {
      observer = new ResizeObserver(() => map.invalidateSize());
      observer.observe(container);
    }
    return () => {
      observer?.disconnect();
      swapRef.current?.dispose();
      swapRef.current = null;
      map.remove();
      mapRef.current = null;
    };
  }, []);

  useEffect(() => {
    const map = mapRef.current;
    if (!map) return;
    map.setView([latitude, longitude], zoom);
    // The widget may just have been laid out; measure once it has settled.
    const timer = setTimeout(() => map.invalidateSize(), 0);
    const marker = L.circleMarker([latitude, longitude], {
      radius: 7,
      color: "#0f172a",
      weight: 3,
      fillColor: "#38bdf8",
      fillOpacity: 0.9,
      interactive: false,
    });
    marker.addTo(map);
    return () => {
      clearTimeout(timer);
      marker.remove();
    };
  }, [latitude, longitude, zoom]);

  useEffect(() => {
    const map = mapRef.current;
    if (!map) return;
    const base = L.tileLayer(tileUrl, { maxZoom: 19 }).addTo(map);
    base.bringToBack();
    return () => {
      base.remove();
    };
  }, [tileUrl]);

  useEffect(() => {
    const map = mapRef.current;
    if (!map || wmsUrl === null) return;
    const swap = new RadarLayerSwap<L.TileLayer.WMS>(
      {
        create: (frameTime) => radarLayer(map, wmsUrl, layer, frameTime),
        whenLoaded: (radar, done) => {
          // A layer with no tile to fetch (a map without size) never fires "load".
          if (radar.isLoading()) radar.once("load", done);
          else setTimeout(done, 0);
        },
        reveal: (radar) => radar.setOpacity(latest.current.opacity),
        remove: (radar) => radar.remove(),
      },
      (frameTime) => latest.current.onFrameShown(frameTime),
    );
    swapRef.current = swap;
    return () => {
      swap.dispose();
      if (swapRef.current === swap) swapRef.current = null;
    };
  }, [wmsUrl, layer]);

  useEffect(() => {
    if (wmsUrl === null) {
      // Nothing to load: the frame counts as shown at once.
      latest.current.onFrameShown(time);
      return;
    }
    swapRef.current?.show(time);
  }, [time, wmsUrl, layer]);

  useEffect(() => {
    swapRef.current?.shownLayer?.setOpacity(opacity);
  }, [opacity]);

  return <div ref={containerRef} className="absolute inset-0 z-0" data-testid="rain-radar-map" />;
}
