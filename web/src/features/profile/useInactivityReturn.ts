// Returns the kiosk to its home after a while without a touch or a key, so
// it never stays on one person's page.
import { useEffect } from "react";

const ACTIVITY_EVENTS = ["pointerdown", "click", "keydown", "touchstart"] as const;

export function useInactivityReturn(timeoutSeconds: number, onTimeout: () => void, restartKey: unknown) {
  useEffect(() => {
    let timer: ReturnType<typeof setTimeout>;
    const restart = () => {
      clearTimeout(timer);
      timer = setTimeout(onTimeout, timeoutSeconds * 1000);
    };
    restart();
    for (const name of ACTIVITY_EVENTS) window.addEventListener(name, restart, { passive: true });
    return () => {
      clearTimeout(timer);
      for (const name of ACTIVITY_EVENTS) window.removeEventListener(name, restart);
    };
  }, [timeoutSeconds, onTimeout, restartKey]);
}
