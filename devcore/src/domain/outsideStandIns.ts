// Stand-ins for the outside services the widgets draw from: map tiles, the
// radar image service (WMS) and club logos. They are made up on the spot,
// so neither the tests nor the demo reach the internet; the radar's rain
// moves with the frame's time, so an animation can be seen and checked.
import { png, type Rgba } from "./png.ts";

let origin = "http://127.0.0.1:4317";

/** Set once the server listens: the render data names these addresses absolutely. */
export function setStandInOrigin(address: string): void {
  origin = address;
}

export function standInAddresses() {
  return {
    tileUrl: `${origin}/__devcore/tiles/{z}/{x}/{y}.png`,
    tileAttribution: "Kartenkacheln: Testkarte des Stand-in-Core",
    wmsUrl: `${origin}/__devcore/wms`,
  };
}

const TILE_SIZE = 256;
const tiles = new Map<number, Buffer>();

/** A pale map tile with a grid line at its edges; neighbours alternate in shade. */
export function mapTile(x: number, y: number): Buffer {
  const shade = (x + y) % 2;
  let tile = tiles.get(shade);
  if (!tile) {
    const land: Rgba = shade ? [226, 236, 222, 255] : [234, 241, 230, 255];
    const line: Rgba = [200, 210, 200, 255];
    tile = png(TILE_SIZE, TILE_SIZE, (px, py) => (px === 0 || py === 0 ? line : land));
    tiles.set(shade, tile);
  }
  return tile;
}

const radarImages = new Map<string, Buffer>();

// Two showers drifting east over the Rhineland, in web-mercator metres
// (EPSG:3857, the map's projection), so the image is one picture across tiles.
const SHOWERS = [
  { x: 774_800, y: 6_625_000, radius: 32_000, drift: 6_000 },
  { x: 715_000, y: 6_570_000, radius: 20_000, drift: 7_500 },
];

function rainAt(x: number, y: number, step: number): Rgba {
  let strength = 0;
  for (const shower of SHOWERS) {
    const distance = Math.hypot(x - (shower.x + (step - 12) * shower.drift), y - shower.y);
    strength = Math.max(strength, 1 - distance / shower.radius);
  }
  if (strength <= 0) return [0, 0, 0, 0];
  // Light rain at the edge, heavy rain in the middle.
  return strength > 0.6 ? [30, 64, 175, 200] : strength > 0.3 ? [59, 130, 246, 170] : [147, 197, 253, 140];
}

/**
 * One radar image for a WMS GetMap: the showers where the frame's time has
 * moved them, inside the asked bounding box (minx,miny,maxx,maxy in metres).
 */
export function radarImage(width: number, height: number, time: string | null, bbox: readonly number[] | null): Buffer {
  const instant = time === null ? Number.NaN : Date.parse(time);
  // The frames of two hours in 5-minute steps; the middle one is now.
  const step = Number.isNaN(instant) ? 12 : Math.floor(instant / 300_000) % 24;
  const box = bbox && bbox.length === 4 && bbox.every(Number.isFinite) ? bbox : [600_000, 6_500_000, 950_000, 6_750_000];
  const key = `${width}x${height}@${step}:${box.join(",")}`;
  let image = radarImages.get(key);
  if (!image) {
    const [minX, minY, maxX, maxY] = box;
    image = png(width, height, (px, py) =>
      rainAt(minX + ((px + 0.5) / width) * (maxX - minX), maxY - ((py + 0.5) / height) * (maxY - minY), step),
    );
    if (radarImages.size > 512) radarImages.clear();
    radarImages.set(key, image);
  }
  return image;
}

const logos = new Map<number, Buffer>();

/** A round badge in a colour of the club's own. */
export function clubLogo(teamId: number): Buffer {
  let logo = logos.get(teamId);
  if (!logo) {
    const hue = (teamId * 47) % 360;
    const [r, g, b] = hslToRgb(hue, 0.6, 0.45);
    logo = png(48, 48, (x, y) => ((x - 23.5) ** 2 + (y - 23.5) ** 2 <= 23 ** 2 ? [r, g, b, 255] : [0, 0, 0, 0]));
    logos.set(teamId, logo);
  }
  return logo;
}

function hslToRgb(hue: number, saturation: number, lightness: number): [number, number, number] {
  const a = saturation * Math.min(lightness, 1 - lightness);
  const channel = (n: number) => {
    const k = (n + hue / 30) % 12;
    return Math.round(255 * (lightness - a * Math.max(-1, Math.min(k - 3, 9 - k, 1))));
  };
  return [channel(0), channel(8), channel(4)];
}
