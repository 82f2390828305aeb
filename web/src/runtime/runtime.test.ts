import { afterEach, describe, expect, it, vi } from "vitest";
import { BRIDGE_OBJECT, rejectionText, shellBridge, type ShellBridge } from "./bridge";
import { openUrl } from "./open-url";
import { loadShellRuntimeConfig } from "./runtime-config";

function fakeBridge(answer: (command: string, args?: Record<string, unknown>) => Promise<unknown>) {
  return { invoke: vi.fn(answer) } satisfies ShellBridge;
}

const globals = globalThis as Record<string, unknown>;

afterEach(() => {
  delete globals[BRIDGE_OBJECT];
});

describe("shellBridge", () => {
  it("finds the shell's bridge object on the window only when it can invoke", () => {
    expect(shellBridge()).toBeNull();
    globals[BRIDGE_OBJECT] = { invoke: "not a function" };
    expect(shellBridge()).toBeNull();
    const bridge = fakeBridge(async () => null);
    globals[BRIDGE_OBJECT] = bridge;
    expect(shellBridge()).toBe(bridge);
  });
});

describe("loadShellRuntimeConfig", () => {
  it("asks the shell for get_runtime_config and takes its reply", async () => {
    const bridge = fakeBridge(async () => ({
      coreHttpUrl: "http://127.0.0.1:43120/api/v1",
      coreWsUrl: "ws://127.0.0.1:43120/ws",
    }));
    await expect(loadShellRuntimeConfig(bridge)).resolves.toEqual({
      coreHttpUrl: "http://127.0.0.1:43120/api/v1",
      coreWsUrl: "ws://127.0.0.1:43120/ws",
    });
    expect(bridge.invoke).toHaveBeenCalledWith("get_runtime_config");
  });

  it.each([
    ["outside the shell", null],
    ["when the shell rejects", fakeBridge(async () => Promise.reject("runtime descriptor has no core.httpUrl"))],
    ["when the reply does not fit", fakeBridge(async () => ({ coreHttpUrl: "http://h/api/v1", coreWsUrl: null }))],
  ])("gives no configuration %s", async (_case, bridge) => {
    await expect(loadShellRuntimeConfig(bridge)).resolves.toBeNull();
  });

  it("uses the window's bridge by default", async () => {
    globals[BRIDGE_OBJECT] = fakeBridge(async () => ({ coreHttpUrl: "a", coreWsUrl: "b" }));
    await expect(loadShellRuntimeConfig()).resolves.toEqual({ coreHttpUrl: "a", coreWsUrl: "b" });
  });
});

describe("openUrl", () => {
  it("hands the address to the shell's URL opener and passes its refusal on", async () => {
    const bridge = fakeBridge(async (_command, args) =>
      String(args?.url).startsWith("https:") ? null : Promise.reject("not allowed to open url file:///etc/passwd"),
    );
    await openUrl("https://accounts.example/signin", bridge);
    expect(bridge.invoke).toHaveBeenCalledWith("plugin:opener|open_url", { url: "https://accounts.example/signin" });
    await expect(openUrl("file:///etc/passwd", bridge)).rejects.toThrow("not allowed to open url file:///etc/passwd");
  });
});

describe("rejectionText", () => {
  it.each<[string, unknown, string]>([
    ["the shell's text", "runtime.json not found", "runtime.json not found"],
    ["an error", new Error("denied"), "denied"],
    ["a record with a message", { message: "Keine Berechtigung" }, "Keine Berechtigung"],
    ["a record without one", { code: 5 }, ""],
    ["nothing", undefined, ""],
  ])("%s", (_name, reason, text) => {
    expect(rejectionText(reason)).toBe(text);
    expect(rejectionText(reason)).not.toContain("[object");
  });
});
