// The page's own record of its fetches, kept from before its first script
// runs. A reply counts as read once the page has read its body (or the fetch
// failed): the query library's work on a reply runs in the same turn, so from
// then on the query is idle. A test that moves a paused clock waits for this
// before the next step, because a refetch timer that fires while the last
// reply is still unread joins that request instead of sending a new one.
import type { BrowserContext, Page } from "playwright-core";
import { expect } from "vitest";

interface FetchRecord {
  method: string;
  path: string;
  read: boolean;
  /** The page's clock when the reply was read: a query's refetch interval starts over from here. */
  readAt: number | null;
}

declare global {
  interface Window {
    __pageFetches?: FetchRecord[];
  }
}

/** Runs in every page of the context before the page's own scripts. */
function recordFetches() {
  const records: FetchRecord[] = [];
  window.__pageFetches = records;
  const fetchOfPage = window.fetch;
  const recordOf = new WeakMap<Response, FetchRecord>();
  window.fetch = (input: RequestInfo | URL, init?: RequestInit) => {
    const url = new URL(input instanceof Request ? input.url : String(input), location.href);
    const method = (init?.method ?? (input instanceof Request ? input.method : "GET")).toUpperCase();
    const record: FetchRecord = { method, path: url.pathname + url.search, read: false, readAt: null };
    records.push(record);
    return fetchOfPage.call(window, input, init).then(
      (response) => {
        recordOf.set(response, record);
        return response;
      },
      (error: unknown) => {
        record.read = true;
        throw error;
      },
    );
  };
  for (const reader of ["arrayBuffer", "blob", "bytes", "formData", "json", "text"] as const) {
    const readBody = Response.prototype[reader] as ((this: Response) => Promise<unknown>) | undefined;
    if (!readBody) continue;
    Object.defineProperty(Response.prototype, reader, {
      configurable: true,
      writable: true,
      value: function (this: Response) {
        const record = recordOf.get(this);
        const body = readBody.call(this);
        return record
          ? body.finally(() => {
              record.read = true;
              record.readAt = Date.now();
            })
          : body;
      },
    });
  }
}

export async function recordPageFetches(context: BrowserContext): Promise<void> {
  await context.addInitScript(recordFetches);
}

/**
 * The fetches the page started to paths beginning with `pathStart`: how many, how many of their replies it has
 * not read yet, and how long ago by the page's clock it read the last one (null before the first).
 */
export async function pageFetches(page: Page, pathStart: string): Promise<{ started: number; unread: number; sinceLastRead: number | null }> {
  return page.evaluate((start) => {
    const matching = (window.__pageFetches ?? []).filter((record) => record.path.startsWith(start));
    const readTimes = matching.flatMap((record) => (record.readAt === null ? [] : [record.readAt]));
    return {
      started: matching.length,
      unread: matching.filter((record) => !record.read).length,
      sinceLastRead: readTimes.length === 0 ? null : Date.now() - Math.max(...readTimes),
    };
  }, pathStart);
}

/** How many requests of this method the page has sent to the core's `apiPath` (the path after /api/v1, without a query). */
export async function sentToCore(page: Page, method: string, apiPath: string): Promise<number> {
  return page.evaluate(
    ([wanted, path]) =>
      (window.__pageFetches ?? []).filter((record) => record.method === wanted && record.path.split("?")[0].replace(/^.*\/api\/v1\//, "/") === path).length,
    [method, apiPath] as const,
  );
}

/** Resolves once the page has read the reply of every fetch to `pathStart` it started. */
export async function repliesRead(page: Page, pathStart: string): Promise<void> {
  await expect.poll(async () => (await pageFetches(page, pathStart)).unread).toBe(0);
}

/**
 * Resolves once the page has run the work it had already queued when this was called: a render that a timer
 * set off (React schedules it through a message channel, whose messages are handled in order) and the requests
 * that render starts.
 */
export async function queuedWorkDone(page: Page): Promise<void> {
  await page.evaluate(
    () =>
      new Promise<void>((done) => {
        const channel = new MessageChannel();
        channel.port1.onmessage = () => done();
        channel.port2.postMessage(null);
      }),
  );
}

/** Resolves after two frames of the page and a task after them: what its last taps set off has happened by then. */
export async function framesDrawn(page: Page): Promise<void> {
  await page.evaluate(() => new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(() => setTimeout(done, 0)))));
}
