// Every request a page makes, to show that none leaves the loopback address
// (map tiles, radar images and logos included).
import type { Page } from "playwright-core";

const LOOPBACK = new Set(["127.0.0.1", "localhost", "[::1]"]);

export function recordPageRequests(page: Page) {
  const urls: string[] = [];
  page.on("request", (request) => urls.push(request.url()));
  return {
    urls,
    /** Addresses of http(s) or ws(s) requests to any host but the loopback address. */
    outside: () =>
      urls.filter((url) => {
        const { protocol, hostname } = new URL(url);
        return /^(http|ws)s?:$/.test(protocol) && !LOOPBACK.has(hostname);
      }),
  };
}
