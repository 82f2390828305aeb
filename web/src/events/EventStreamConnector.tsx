import { useQueryClient } from "@tanstack/react-query";
import { useEffect, useRef } from "react";
import { currentEventStreamUrl } from "../runtime/runtimeValues";
import { useSessionStore } from "../session/sessionStore";
import { createEventEffects, refreshQueryRoots } from "./eventEffects";
import { openEventSocket } from "./eventSocket";

/** Keeps the page on the core's event stream for as long as it is mounted. */
export function EventStreamConnector({ onHeartRain }: { onHeartRain(): void }) {
  const queryClient = useQueryClient();
  // The newest callback, without reconnecting when it changes.
  const heartRain = useRef(onHeartRain);
  useEffect(() => {
    heartRain.current = onHeartRain;
  }, [onHeartRain]);

  useEffect(() => {
    const effects = createEventEffects({
      session: () => useSessionStore.getState(),
      refresh: (keys) => refreshQueryRoots(queryClient, keys),
      startHeartRain: () => heartRain.current(),
    });
    const stop = openEventSocket({
      url: currentEventStreamUrl(),
      onEvent: effects.handleEvent,
      onStatus: effects.handleStatus,
    });
    return () => {
      stop();
      effects.dispose();
    };
  }, [queryClient]);

  return null;
}
