// Switches a page to the new day: one second after each midnight in the
// family's zone the dashboards are fetched again, and the timer is set anew
// for the following midnight.
import { useQueryClient } from "@tanstack/react-query";
import { useEffect, useState } from "react";
import { queryKeys } from "../../api/queryKeys";
import { msUntilNextZoneMidnight } from "../../lib/dateKeys";

/** An unknown zone counts as Berlin rather than stopping the timer. */
function nextMidnightDelay(timeZone: string): number {
  try {
    return msUntilNextZoneMidnight(new Date(), timeZone);
  } catch {
    return msUntilNextZoneMidnight(new Date(), "Europe/Berlin");
  }
}

export function useMidnightRefresh(timeZone: string | null, restartKey?: unknown) {
  const client = useQueryClient();
  const [firings, setFirings] = useState(0);
  useEffect(() => {
    if (!timeZone) return;
    const timer = setTimeout(() => {
      void client.invalidateQueries({ queryKey: queryKeys.dashboardRoot() });
      setFirings((count) => count + 1);
    }, nextMidnightDelay(timeZone));
    return () => clearTimeout(timer);
  }, [client, timeZone, firings, restartKey]);
}
