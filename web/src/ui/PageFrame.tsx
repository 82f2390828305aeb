// The frame around every page: a bar across the top that holds the floating
// account pieces (badge, sign-in button, home toolbar), and below it the one
// area in which pages scroll. Nothing of a page can slide under the bar's
// pieces, because a page never reaches above the bar's lower edge.
import { createContext, useCallback, useContext, useEffect, useLayoutEffect, useRef, useState, type ReactNode } from "react";
import { createPortal } from "react-dom";
import { useLocation } from "react-router";

export const DEFAULT_PAGE_BACKGROUND = "#f8fafc";

/** The white pill each piece in the bar sits on, readable on any page background. */
export const FRAME_PILL = "flex items-center gap-2 rounded-2xl border border-slate-200 bg-white/95 p-1.5 text-slate-900 shadow-md";

interface FrameValue {
  bar: HTMLElement | null;
  scroller: HTMLElement | null;
  setBackground(color: string | null): void;
}

const FrameContext = createContext<FrameValue | undefined>(undefined);

export function PageFrame({ children }: { children: ReactNode }) {
  const [bar, setBar] = useState<HTMLElement | null>(null);
  const [scroller, setScroller] = useState<HTMLElement | null>(null);
  const scrollerRef = useRef<HTMLElement | null>(null);
  const holdScroller = useCallback((element: HTMLDivElement | null) => {
    scrollerRef.current = element;
    setScroller(element);
  }, []);
  const [background, setBackground] = useState<string | null>(null);
  const { pathname } = useLocation();
  const shownPath = useRef(pathname);

  // A new page starts at its top, as it would after a full page load.
  useLayoutEffect(() => {
    if (shownPath.current === pathname) return;
    shownPath.current = pathname;
    const area = scrollerRef.current;
    if (area) {
      area.scrollTop = 0;
      area.scrollLeft = 0;
    }
  }, [pathname]);

  return (
    <FrameContext.Provider value={{ bar, scroller, setBackground }}>
      <div
        data-testid="page-frame"
        className="flex h-dvh flex-col"
        style={{ backgroundColor: background ?? DEFAULT_PAGE_BACKGROUND }}
      >
        <header
          ref={setBar}
          data-testid="page-frame-bar"
          className="relative z-40 flex h-(--frame-bar-height) shrink-0 items-center justify-end gap-2 px-4"
        />
        <div ref={holdScroller} data-testid="page-scroller" className="min-h-0 flex-1 overflow-y-auto overscroll-none">
          {children}
        </div>
      </div>
    </FrameContext.Provider>
  );
}

/**
 * Draws its children into the frame's bar. Outside a frame (component tests)
 * they stay where they are.
 */
export function FrameBarItem({ children }: { children: ReactNode }) {
  const frame = useContext(FrameContext);
  if (!frame) return <>{children}</>;
  return frame.bar ? createPortal(children, frame.bar) : null;
}

/** The element pages scroll in; null outside a frame, where the window scrolls. */
export function usePageScroller(): HTMLElement | null {
  return useContext(FrameContext)?.scroller ?? null;
}

/** Colours the whole frame, bar included, while the calling page is shown. */
export function usePageBackground(color: string | null) {
  const setBackground = useContext(FrameContext)?.setBackground;
  useEffect(() => {
    if (!setBackground) return;
    setBackground(color);
    return () => setBackground(null);
  }, [color, setBackground]);
}

/** Scrolls the page area, or the window outside a frame, back to its top. */
export function scrollPageToTop(scroller: HTMLElement | null, behavior: ScrollBehavior = "smooth") {
  (scroller ?? window).scrollTo({ top: 0, behavior });
}
