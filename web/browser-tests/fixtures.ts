// What every browser test file shares: one Chromium, the stand-in core's
// address and controls, and a fresh page per test.
import type { Browser, BrowserContext, BrowserContextOptions, Page } from "playwright-core";
import { afterAll, afterEach, beforeAll, beforeEach, expect, inject } from "vitest";
import { launchChromium } from "./browser";
import { coreControls } from "./core";
import { recordPageFetches } from "./pageFetches";

/** The kiosk's window and the family's zone, unless a test file asks for others. */
export const KIOSK_CONTEXT: BrowserContextOptions = {
  viewport: { width: 1280, height: 800 },
  timezoneId: "Europe/Berlin",
  locale: "de-DE",
};

/** The kiosk's window and the smallest it allows, for tests where the layout is at stake. */
export const KIOSK_WINDOW_SIZES = [
  { width: 1280, height: 800 },
  { width: 960, height: 640 },
];

export function useBrowserPage(contextOptions: BrowserContextOptions = {}) {
  const coreOrigin = inject("coreOrigin");
  const core = coreControls(coreOrigin);
  let browser: Browser;
  let context: BrowserContext;
  const state = { page: undefined as unknown as Page, framesReceived: 0 };

  beforeAll(async () => {
    browser = await launchChromium();
  });
  afterAll(async () => {
    await browser?.close();
  });
  beforeEach(async () => {
    await core.reset();
    context = await browser.newContext({ ...KIOSK_CONTEXT, ...contextOptions });
    context.setDefaultTimeout(15_000);
    await recordPageFetches(context);
    state.page = await context.newPage();
    state.framesReceived = 0;
    state.page.on("websocket", (socket) =>
      socket.on("framereceived", () => {
        state.framesReceived += 1;
      }),
    );
  });
  afterEach(async () => {
    await context?.close();
  });

  return {
    core,
    get context() {
      return context;
    },
    coreOrigin,
    get page() {
      return state.page;
    },
    /** Opens a page below the demo installation's /f/demo/. */
    async open(path: string) {
      await state.page.goto(`${coreOrigin}/f/demo${path}`);
    },
    /** Resolves once the page's event stream delivers frames. */
    async eventStreamReady() {
      await expect
        .poll(async () => {
          await core.emit("test.ping", {});
          return state.framesReceived;
        })
        .toBeGreaterThan(0);
    },
    /** The routes the page reported to the core, in the order they arrived. */
    async reportedRoutes() {
      const requests = await core.requests();
      return requests
        .filter((entry) => entry.method === "PUT" && entry.path === "/api/v1/kiosk/route")
        .map((entry) => (entry.body as { route: string }).route);
    },
  };
}
