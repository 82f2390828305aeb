// The kiosk shell's IPC bridge, as the page sees it.
//
// Inside tovena-kiosk the shell defines, before any page script runs,
//
//   window.__TOVENA_BRIDGE__ = { invoke(command, args) }
//
// on the application's own pages only (tovena://localhost/…); a page of any
// other origin gets no bridge. The object is frozen and cannot be replaced.
// `invoke` sends the command name and its argument object to the shell and
// returns a promise that resolves with the command's reply (parsed from the
// shell's compact JSON, keys in the record's order) or rejects with the
// shell's plain error text, a string.
//
// The shell's own commands (get_runtime_config, get_runtime_diagnostics,
// get_windows_prerequisite_status and the update and model commands) are
// always callable; plugin commands ("plugin:<plugin>|<command>") only when
// granted to the window, otherwise the call is refused.

export const BRIDGE_OBJECT = "__TOVENA_BRIDGE__";

export type CommandArgs = Record<string, unknown>;

export interface ShellBridge {
  invoke(command: string, args?: CommandArgs): Promise<unknown>;
}

declare global {
  interface Window {
    readonly __TOVENA_BRIDGE__?: ShellBridge;
  }
}

/** The bridge when the page runs inside tovena-kiosk, else null. */
export function shellBridge(): ShellBridge | null {
  const candidate: unknown = (globalThis as Record<string, unknown>)[BRIDGE_OBJECT];
  if (typeof candidate !== "object" || candidate === null) return null;
  const invoke = (candidate as { invoke?: unknown }).invoke;
  return typeof invoke === "function" ? (candidate as ShellBridge) : null;
}

/**
 * The reason a rejected call gives, as text: the shell rejects with a text;
 * anything else gives its own `message` text when it has one, else nothing
 * (never "[object Object]").
 */
export function rejectionText(reason: unknown): string {
  if (typeof reason === "string") return reason;
  if (reason instanceof Error) return reason.message;
  if (typeof reason === "object" && reason !== null && typeof (reason as { message?: unknown }).message === "string") {
    return (reason as { message: string }).message;
  }
  if (typeof reason === "number" || typeof reason === "boolean") return String(reason);
  return "";
}
