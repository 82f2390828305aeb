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

/** One radar image: a band of rain whose place follows the minute of the frame's time. */
export function radarImage(width: number, height: number, time: string | null): Buffer {
  const instant = time === null ? Number.NaN : Date.parse(time);
  const step = Number.isNaN(instant) ? 0 : Math.floor(instant / 300_000) % 12;
  const key = `${width}x${height}@${step}`;
  let image = radarImages.get(key);
  if (!image) {
    const rain: Rgba = [37, 99, 235, 160];
    const clear: Rgba = [0, 0, 0, 0];
    const band = Math.max(8, Math.floor(width / 6));
    const start = Math.floor((step / 12) * width);
    image = png(width, height, (x, y) => ((x + y / 2 - start + width) % width < band ? rain : clear));
    if (radarImages.size > 256) radarImages.clear();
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
