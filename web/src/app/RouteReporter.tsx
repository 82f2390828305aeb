import { useEffect } from "react";
import { useLocation } from "react-router";
import { currentCoreClient } from "../runtime/runtimeValues";

/** Tells the core which screen the kiosk shows; a failed report is dropped. */
export function RouteReporter() {
  const { pathname, search } = useLocation();
  useEffect(() => {
    currentCoreClient()
      .setKioskRoute(pathname + search)
      .catch(() => undefined);
  }, [pathname, search]);
  return null;
}
