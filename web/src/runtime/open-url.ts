import { rejectionText, shellBridge, type ShellBridge } from "./bridge";

/** Opens an http, https, mailto or tel address with the desktop's default
 * handler (the shell's URL opener); outside the shell, in a new tab. Rejects
 * with the shell's error text, for example for an address of another kind. */
export async function openUrl(url: string, bridge: ShellBridge | null = shellBridge()): Promise<void> {
  if (!bridge) {
    window.open(url, "_blank", "noopener,noreferrer");
    return;
  }
  try {
    await bridge.invoke("plugin:opener|open_url", { url });
  } catch (reason) {
    throw new Error(rejectionText(reason), { cause: reason });
  }
}
