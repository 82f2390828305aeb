import type { ReactNode } from "react";

/** One entry of an area's route table; the application's route table joins them. */
export interface AreaRoute {
  path: string;
  element: ReactNode;
}
