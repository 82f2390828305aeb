// Injected at document start into the application's own pages by the route
// smoke test. It reports uncaught errors, unhandled rejections and console
// errors to the test's script-message handler as they happen, counts the
// page's requests in flight, notes when the page last changed, and answers
// the test's question whether the page of a route has drawn.
(() => {
  const handler = window.webkit?.messageHandlers?.tovenaRouteProbe;
  if (!handler) return;

  const describe = (value) => {
    if (value instanceof Error) return `${value.name}: ${value.message}${value.stack ? `\n${value.stack}` : ""}`;
    if (typeof value === "string") return value;
    try {
      return JSON.stringify(value) ?? String(value);
    } catch {
      return String(value);
    }
  };
  const report = (kind, text) => {
    try {
      handler.postMessage(JSON.stringify({ kind, text: String(text).slice(0, 4000), url: location.href }));
    } catch {
      // Nothing to report to: the test has gone.
    }
  };

  window.addEventListener("error", (event) => {
    report("uncaught error", event.error !== undefined && event.error !== null ? describe(event.error) : `${event.message} (${event.filename}:${event.lineno})`);
  });
  window.addEventListener("unhandledrejection", (event) => report("unhandled rejection", describe(event.reason)));
  const consoleError = console.error.bind(console);
  console.error = (...args) => {
    report("console error", args.map(describe).join(" "));
    consoleError(...args);
  };

  let inflight = 0;
  const fetch = window.fetch.bind(window);
  window.fetch = (...args) => {
    inflight += 1;
    return fetch(...args).finally(() => {
      inflight -= 1;
    });
  };

  // Lazy pages and widget bodies load as modules, which no fetch counts, and
  // cards take their measured height a moment after their content: the page
  // has settled once nothing was added, removed, rewritten or restyled for a
  // while. The rain radar's map changes inside on its own and does not count.
  // A navigation inside the application counts as a change: the page it
  // leaves may still be shown, unchanged, until the router has drawn the next.
  let lastChange = performance.now();
  const inMap = (node) => (node instanceof Element ? node : node.parentElement)?.closest(".leaflet-container");
  new MutationObserver((records) => {
    if (records.some((record) => !inMap(record.target))) lastChange = performance.now();
  }).observe(document, {
    childList: true,
    characterData: true,
    subtree: true,
    attributes: true,
    attributeFilter: ["style", "class", "hidden"],
  });
  // A transition or a finite animation still running (a card growing to its height).
  const moving = () =>
    document.getAnimations().some((animation) => {
      if (animation.playState !== "running") return false;
      const target = animation.effect?.target;
      return Number.isFinite(animation.effect?.getComputedTiming().iterations) && !(target && inMap(target));
    });

  const visible = (element) => element.getClientRects().length > 0 && !element.closest("[hidden]");
  const visibleAll = (selector) => [...document.querySelectorAll(selector)].filter(visible);
  const squeeze = (words) => words.replace(/\s+/g, " ").trim();
  const text = (element) => squeeze(element.textContent);
  // The element's own words, without those of the elements inside it.
  const ownText = (element) =>
    squeeze([...element.childNodes].filter((node) => node.nodeType === Node.TEXT_NODE).map((node) => node.textContent).join(" "));
  // What an error card or a failed widget says, and what a page or widget says while it loads.
  const FAILURE_TEXT = /konnten? nicht (geladen|gestartet) werden/;
  const LOADING_TEXT = /\b(wird|werden) geladen\b|^lädt\b/i;

  const found = (landmark) => {
    if ("testId" in landmark) return visibleAll(`[data-testid="${CSS.escape(landmark.testId)}"]`).length > 0;
    if ("heading" in landmark) return visibleAll("h1, h2").some((heading) => text(heading) === landmark.heading);
    return visibleAll("#root *").some((element) => text(element) === landmark.text);
  };

  Object.defineProperty(window, "__tovenaRouteProbe", {
    value: Object.freeze({
      // landmark: {testId}, {heading} or {text}; refused: test ids whose showing is a failure here.
      check(landmark, refused) {
        const failures = [];
        for (const id of ["page-error", ...refused])
          if (visibleAll(`[data-testid="${id}"]`).length > 0) failures.push(`shows ${id}`);
        const texts = visibleAll("#root *").map(ownText).filter(Boolean);
        for (const said of texts) if (FAILURE_TEXT.test(said)) failures.push(`says "${said}"`);
        const drawn = found(landmark);
        return {
          path: location.pathname,
          drawn,
          busy: visibleAll('[aria-busy="true"]').length > 0 || texts.some((said) => LOADING_TEXT.test(said)) || moving(),
          inflight,
          quietMs: Math.round(performance.now() - lastChange),
          failures,
          // For the report of a page that never drew its landmark.
          seen: drawn
            ? []
            : [...visibleAll("h1, h2").map((h) => `heading "${text(h)}"`), ...visibleAll("[data-testid]").map((e) => e.dataset.testid)].slice(0, 30),
          viewport: [window.innerWidth, window.innerHeight],
        };
      },
      // A click as the user's finger makes it.
      click(testId) {
        const target = visibleAll(`[data-testid="${CSS.escape(testId)}"]`)[0];
        if (!target) return false;
        target.click();
        return true;
      },
      // Navigation inside the single-page application, keeping the in-memory session.
      go(path) {
        lastChange = performance.now();
        history.pushState({}, "", path);
        dispatchEvent(new PopStateEvent("popstate"));
      },
    }),
  });
})();
