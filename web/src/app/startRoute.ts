// The page the application opens at: its code is asked for and its first
// requests are sent before the first render, in parallel, so that the page
// draws at once instead of showing a loading state and asking the core only
// after its code has arrived and run.
import type { QueryClient } from "@tanstack/react-query";
import { isValidElement } from "react";
import { matchRoutes } from "react-router";
import type { LazyNamedComponent } from "../lib/lazyNamed";
import type { AreaRoute } from "../lib/routeTypes";

/** Resolves when the page's code has arrived or failed (the page's error boundary then shows the failure). */
export function startRoute(routes: AreaRoute[], pathname: string, basePath: string, client: QueryClient): Promise<void> {
  const match = matchRoutes(routes, pathname, basePath || "/")?.at(-1)?.route;
  if (!match) return Promise.resolve();
  match.startRequests?.(client);
  const page = match.element;
  const preload = isValidElement(page) ? (page.type as Partial<LazyNamedComponent<object>>).preload : undefined;
  return typeof preload === "function" ? preload().catch(() => undefined) : Promise.resolve();
}
