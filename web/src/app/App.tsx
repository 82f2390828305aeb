import { QueryClientProvider } from "@tanstack/react-query";
import { useCallback, useEffect, useRef, useState } from "react";
import { BrowserRouter } from "react-router";
import { AuthProvider } from "../auth/AuthProvider";
import { EventStreamConnector } from "../events/EventStreamConnector";
import { createHeartRainBurst, HEART_RAIN_BURST_MS, type HeartRainBurst } from "../events/heartRain";
import { HeartRainOverlay } from "../events/HeartRainOverlay";
import { AppRoutes } from "./AppRoutes";
import { createQueryClient } from "./queryClient";
import { RouteReporter } from "./RouteReporter";
import { currentBasePath } from "./runtimeValues";

/** The running heart-rain bursts; each is removed again after its lifetime. */
function useHeartRain() {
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

export function App() {
  const [queryClient] = useState(createQueryClient);
  const heartRain = useHeartRain();
  return (
    <QueryClientProvider client={queryClient}>
      <BrowserRouter basename={currentBasePath() || "/"}>
        <AuthProvider>
          <RouteReporter />
          <EventStreamConnector onHeartRain={heartRain.start} />
          <AppRoutes />
          <HeartRainOverlay bursts={heartRain.bursts} />
        </AuthProvider>
      </BrowserRouter>
    </QueryClientProvider>
  );
}
