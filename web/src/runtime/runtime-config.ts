import { z } from "zod";
import { shellBridge, type ShellBridge } from "./bridge";

/** Reply of the shell's get_runtime_config: the core's HTTP base (with
 * /api/v1) and event stream address (with /ws). `basePath` is read only by
 * the web UI; the shell never sends it. */
export const runtimeConfigSchema = z.object({
  coreHttpUrl: z.string(),
  coreWsUrl: z.string(),
  basePath: z.string().optional(),
});

export type RuntimeConfig = z.infer<typeof runtimeConfigSchema>;

/** Asks the shell for the runtime configuration. Null outside the shell,
 * and when the shell rejects the call (no runtime.json, no core address in
 * it yet) or answers with something else. */
export async function loadShellRuntimeConfig(
  bridge: ShellBridge | null = shellBridge(),
): Promise<RuntimeConfig | null> {
  if (!bridge) return null;
  try {
    const parsed = runtimeConfigSchema.safeParse(await bridge.invoke("get_runtime_config"));
    return parsed.success ? parsed.data : null;
  } catch {
    return null;
  }
}
