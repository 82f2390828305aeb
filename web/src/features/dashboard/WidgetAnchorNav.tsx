// Links to the enabled widgets above the grid. It docks at the top of the
// page area while scrolled; the frame's bar above keeps the account pieces
// out of its way, and they shrink while it is docked.
import { House } from "lucide-react";
import { useEffect, useRef, useState } from "react";
import { useNavDockStore } from "../../auth/navDockStore";
import type { Widget } from "../../contract";
import { scrollPageToTop, usePageScroller } from "../../ui/PageFrame";

export const widgetAnchorId = (widgetId: string) => `profile-widget-${widgetId}`;

function replaceAddress(url: string) {
  window.history.replaceState(window.history.state, "", url);
}

export function WidgetAnchorNav({ widgets, showHome }: { widgets: Widget[]; showHome: boolean }) {
  const sentinelRef = useRef<HTMLDivElement>(null);
  const [docked, setDocked] = useState(false);
  const setNavDocked = useNavDockStore((state) => state.setNavDocked);
  const scroller = usePageScroller();

  useEffect(() => {
    const sentinel = sentinelRef.current;
    if (!sentinel || typeof IntersectionObserver === "undefined") return;
    const observer = new IntersectionObserver(
      ([entry]) => {
        // Docked only once scrolled past: a sentinel still below the fold is not.
        const isDocked = !entry.isIntersecting && entry.boundingClientRect.top < (entry.rootBounds?.top ?? 0);
        setDocked(isDocked);
        setNavDocked(isDocked);
      },
      { root: scroller, rootMargin: "-12px 0px 0px 0px" },
    );
    observer.observe(sentinel);
    return () => {
      observer.disconnect();
      setNavDocked(false);
    };
  }, [scroller, setNavDocked]);

  return (
    <>
      <div ref={sentinelRef} aria-hidden="true" className="-mb-5 h-5" />
      <nav
        aria-label="Widget-Navigation"
        data-testid="widget-anchor-nav"
        data-nav-docked={docked ? "true" : "false"}
        className="sticky top-3 z-30 flex gap-2 overflow-x-auto rounded-2xl border border-slate-200 bg-white/90 p-2 shadow-sm backdrop-blur"
      >
        {showHome && (
          <button
            type="button"
            title="Nach oben"
            aria-label="Nach oben"
            onClick={() => {
              scrollPageToTop(scroller);
              replaceAddress(window.location.pathname + window.location.search);
            }}
            className="shrink-0 rounded-xl px-3 py-2 text-slate-600 hover:bg-slate-100"
          >
            <House aria-hidden="true" className="size-5" />
          </button>
        )}
        {widgets.map((widget) => (
          <a
            key={widget.id}
            href={`#${widgetAnchorId(widget.id)}`}
            onClick={(event) => {
              event.preventDefault();
              document.getElementById(widgetAnchorId(widget.id))?.scrollIntoView({ behavior: "smooth", block: "start" });
              replaceAddress(`#${widgetAnchorId(widget.id)}`);
            }}
            className="shrink-0 rounded-xl px-3 py-2 text-sm font-semibold whitespace-nowrap text-slate-700 hover:bg-slate-100"
          >
            {widget.title}
          </a>
        ))}
      </nav>
    </>
  );
}
