import { useCallback, useEffect, useRef, useState } from "react";
import { createHeartRainBurst, HEART_RAIN_BURST_MS, type HeartRainBurst } from "./heartRain";

/** The running heart-rain bursts; each is removed again after its lifetime. */
export function useHeartRain() {
  const [bursts, setBursts] = useState<HeartRainBurst[]>([]);
  const timers = useRef(new Set<ReturnType<typeof setTimeout>>());
  useEffect(() => {
    const pending = timers.current;
    return () => pending.forEach(clearTimeout);
  }, []);
  const start = useCallback(() => {
    const burst = createHeartRainBurst();
    setBursts((running) => [...running, burst]);
    const timer = setTimeout(() => {
      timers.current.delete(timer);
      setBursts((running) => running.filter((other) => other.id !== burst.id));
    }, HEART_RAIN_BURST_MS);
    timers.current.add(timer);
  }, []);
  return { bursts, start };
}
