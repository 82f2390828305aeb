// The outside services' stand-ins below /__devcore/: map tiles in the z/x/y
// scheme and a WMS answering GetMap with a radar image for the asked time.
// Mounted always, test switch or not: the demo draws its radar from them.
import type { App } from "../app.ts";
import { mapTile, radarImage } from "../domain/outsideStandIns.ts";
import { ApiError } from "../http/errors.ts";
import { RawReply } from "../http/reply.ts";
import type { Router } from "../http/router.ts";

const WHOLE = /^\d{1,7}$/;
const MAX_IMAGE_SIDE = 2048;

export function registerOutsideStandIns(router: Router, app: App): void {
  void app;
  router.get("/tiles/:z/:x/:y", (ctx) => {
    const [z, x] = [ctx.param("z"), ctx.param("x")];
    const y = ctx.param("y").replace(/\.png$/, "");
    if (![z, x, y].every((part) => WHOLE.test(part)) || Number(z) > 19) throw new ApiError(400, "BAD_TILE", "No such tile");
    return new RawReply(200, "image/png", mapTile(Number(x), Number(y)), { "cache-control": "public, max-age=3600" });
  });

  router.get("/wms", (ctx) => {
    // WMS parameter names are case-insensitive.
    const params = new Map([...ctx.url.searchParams].map(([key, value]) => [key.toLowerCase(), value]));
    if ((params.get("request") ?? "").toLowerCase() !== "getmap") throw new ApiError(400, "WMS_REQUEST", "Only GetMap is offered");
    const width = params.get("width") ?? "";
    const height = params.get("height") ?? "";
    if (!WHOLE.test(width) || !WHOLE.test(height)) throw new ApiError(400, "WMS_SIZE", "width and height must be whole numbers");
    const [w, h] = [Number(width), Number(height)];
    if (w < 1 || h < 1 || w > MAX_IMAGE_SIDE || h > MAX_IMAGE_SIDE) throw new ApiError(400, "WMS_SIZE", "Image size out of range");
    const bbox = params.get("bbox")?.split(",").map(Number) ?? null;
    return new RawReply(200, "image/png", radarImage(w, h, params.get("time") ?? null, bbox));
  });
}
