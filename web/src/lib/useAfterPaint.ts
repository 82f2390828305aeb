import { useEffect, useState } from "react";

/** Without a frame (a hidden page draws none) the wait ends after this long. */
export const AFTER_PAINT_LIMIT_MS = 100;

/**
 * True from the moment the screen has been painted with `ready` holding:
 * for work that should follow what is on screen rather than delay its first
 * frame. Stays true once reached.
 */
export function useAfterPaint(ready: boolean): boolean {
  const [painted, setPainted] = useState(false);
  useEffect(() => {
    if (!ready || painted) return;
    let timer: ReturnType<typeof setTimeout> | undefined;
    const done = () => setPainted(true);
    // A frame's callbacks run before its paint; a task queued from there runs after it.
    const frame = requestAnimationFrame(() => {
      clearTimeout(timer);
      timer = setTimeout(done, 0);
    });
    timer = setTimeout(done, AFTER_PAINT_LIMIT_MS);
    return () => {
      cancelAnimationFrame(frame);
      clearTimeout(timer);
    };
  }, [ready, painted]);
  return painted;
}
