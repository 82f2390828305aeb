export { BRIDGE_OBJECT, rejectionText, shellBridge, type CommandArgs, type ShellBridge } from "./bridge";
export { openUrl } from "./open-url";
export { loadShellRuntimeConfig, runtimeConfigSchema, type RuntimeConfig } from "./runtime-config";
