// Where the page learns the core's address: from the kiosk shell when it runs
// inside tovena-kiosk, else from the server that serves it under /f/<name>/.
import { z } from "zod";
import { loadShellRuntimeConfig, shellBridge, type RuntimeConfig, type ShellBridge } from "../runtime";

// A field that is not text is left out and keeps its built-in value.
const optionalText = z.string().optional().catch(undefined);
const servedConfigSchema = z.object({ coreHttpUrl: optionalText, coreWsUrl: optionalText, basePath: optionalText });
export type ServedRuntimeConfig = Partial<RuntimeConfig>;

const PAGE_NAME = /^\/f\/([^/]+)(?:\/|$)/;

/** The name in a page path /f/<name>/…, percent-decoded; null when the path has none. */
export function pageConfigName(pathname: string): string | null {
  const match = PAGE_NAME.exec(pathname);
  if (!match) return null;
  try {
    return decodeURIComponent(match[1]);
  } catch {
    return null;
  }
}

async function loadServedRuntimeConfig(
  pathname: string,
  fetchImpl: typeof fetch,
): Promise<ServedRuntimeConfig | null> {
  const name = pageConfigName(pathname);
  if (name === null) return null;
  try {
    const response = await fetchImpl(`/runtime-config/${encodeURIComponent(name)}`, {
      headers: { accept: "application/json" },
    });
    if (!response.ok) return null;
    const parsed = servedConfigSchema.safeParse(await response.json());
    return parsed.success ? parsed.data : null;
  } catch {
    return null;
  }
}

export interface RuntimeConfigSources {
  bridge: ShellBridge | null;
  pathname: string;
  fetchImpl: typeof fetch;
}

/**
 * Asks once: the shell when its bridge is there (a rejection then means no
 * configuration, never a try of the page path), else the page path's server.
 */
export async function obtainRuntimeConfig(
  sources: RuntimeConfigSources = {
    bridge: shellBridge(),
    pathname: window.location.pathname,
    fetchImpl: (input, init) => globalThis.fetch(input, init),
  },
): Promise<ServedRuntimeConfig | null> {
  if (sources.bridge) return loadShellRuntimeConfig(sources.bridge);
  return loadServedRuntimeConfig(sources.pathname, sources.fetchImpl);
}
