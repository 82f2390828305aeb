// Where the core is, for the life of the page: the built-in loopback address
// until a runtime configuration replaces it once, at start. A restarted core
// on another port is followed only through a reload.
import { createCoreClient, DEFAULT_CORE_BASE_URL, type CoreClient } from "../api";
import { endSessionOnRefusal } from "../session/sessionLoss";
import type { RuntimeConfig } from "./runtime-config";

/** The web UI's own default event stream address (port 4317, not the supervisor's 43120). */
export const DEFAULT_EVENT_STREAM_URL = "ws://127.0.0.1:4317/ws";

interface RuntimeValues {
  httpBase: string;
  eventStreamUrl: string;
  basePath: string;
  client: CoreClient;
}

/** The page's one client: every refusal it meets goes through the lost-session rule. */
function pageClient(baseUrl: string): CoreClient {
  return createCoreClient({ baseUrl, onRefusal: endSessionOnRefusal });
}

function builtInValues(): RuntimeValues {
  return {
    httpBase: DEFAULT_CORE_BASE_URL,
    eventStreamUrl: DEFAULT_EVENT_STREAM_URL,
    basePath: "",
    client: pageClient(DEFAULT_CORE_BASE_URL),
  };
}

let values = builtInValues();

/**
 * "/f/kitchen/" with blanks around it becomes "/f/kitchen"; nothing, "" and
 * any run of only slashes give the empty base path.
 */
export function normaliseBasePath(basePath: string | null | undefined): string {
  const trimmed = (basePath ?? "").trim().replace(/^\/+|\/+$/g, "");
  return trimmed === "" ? "" : `/${trimmed}`;
}

/** Takes a configuration's fields as they are; a missing field keeps its built-in value. */
export function applyRuntimeConfig(config: Partial<RuntimeConfig> | null): void {
  if (!config) return;
  const builtIn = builtInValues();
  const httpBase = config.coreHttpUrl ?? builtIn.httpBase;
  values = {
    httpBase,
    eventStreamUrl: config.coreWsUrl ?? builtIn.eventStreamUrl,
    basePath: normaliseBasePath(config.basePath),
    client: pageClient(httpBase),
  };
}

/** Back to the built-in values; for tests. */
export function resetRuntimeValues(): void {
  values = builtInValues();
}

export const currentHttpBase = (): string => values.httpBase;
export const currentEventStreamUrl = (): string => values.eventStreamUrl;
export const currentBasePath = (): string => values.basePath;
export const currentCoreClient = (): CoreClient => values.client;
