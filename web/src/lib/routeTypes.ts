import type { QueryClient } from "@tanstack/react-query";
import type { ReactNode } from "react";

/** One entry of an area's route table; the application's route table joins them. */
export interface AreaRoute {
  path: string;
  element: ReactNode;
  /**
   * The page's first requests, sent at start-up when the application opens
   * at this route, while the page's code is still on its way.
   */
  startRequests?: (client: QueryClient) => void;
}
