import { afterEach, describe, expect, it, vi } from "vitest";
import type { ShellBridge } from "../runtime";
import { obtainRuntimeConfig, pageConfigName } from "./obtainRuntimeConfig";
import {
  applyRuntimeConfig,
  currentBasePath,
  currentCoreClient,
  currentEventStreamUrl,
  currentHttpBase,
  normaliseBasePath,
  resetRuntimeValues,
} from "../runtime/runtimeValues";

afterEach(resetRuntimeValues);

const CONFIG = { coreHttpUrl: "http://127.0.0.1:43120/api/v1", coreWsUrl: "ws://127.0.0.1:43120/ws" };

function servedBy(answer: (url: string, init?: RequestInit) => Promise<Response>) {
  return vi.fn(answer) as unknown as typeof fetch & ReturnType<typeof vi.fn>;
}

describe("base path", () => {
  it.each([
    [undefined, ""],
    ["", ""],
    ["/", ""],
    ["//", ""],
    ["  /  ", ""],
    ["  /f/kitchen/  ", "/f/kitchen"],
    ["f/x/", "/f/x"],
    ["/f/demo", "/f/demo"],
  ])("%j normalises to %j", (input, expected) => {
    expect(normaliseBasePath(input)).toBe(expected);
  });
});

describe("page name", () => {
  it.each([
    ["/f/kitchen/", "kitchen"],
    ["/f/kitchen", "kitchen"],
    ["/f/kitchen/parents/tasks", "kitchen"],
    ["/f/k%C3%BCche", "küche"],
    ["/foo/", null],
    ["/f/", null],
    ["/", null],
    ["/f/%E0%A4%A/", null],
  ])("of %s is %j", (path, name) => {
    expect(pageConfigName(path)).toBe(name);
  });
});

describe("obtaining the runtime configuration", () => {
  it("inside the shell takes the bridge's reply and asks no server", async () => {
    const bridge: ShellBridge = { invoke: vi.fn(async () => CONFIG) };
    const fetchImpl = servedBy(async () => Response.json({}));
    await expect(obtainRuntimeConfig({ bridge, pathname: "/f/kitchen/", fetchImpl })).resolves.toEqual(CONFIG);
    expect(bridge.invoke).toHaveBeenCalledWith("get_runtime_config");
    expect(fetchImpl).not.toHaveBeenCalled();
  });

  it("inside the shell gives none when the shell rejects, even under /f/<name>/", async () => {
    const bridge: ShellBridge = { invoke: async () => Promise.reject("runtime.json not found") };
    const fetchImpl = servedBy(async () => Response.json(CONFIG));
    await expect(obtainRuntimeConfig({ bridge, pathname: "/f/kitchen/", fetchImpl })).resolves.toBeNull();
    expect(fetchImpl).not.toHaveBeenCalled();
  });

  it("in a browser asks /runtime-config/<name> with the name encoded again", async () => {
    const fetchImpl = servedBy(async () => Response.json({ ...CONFIG, basePath: "/f/küche", extra: 1 }));
    await expect(obtainRuntimeConfig({ bridge: null, pathname: "/f/k%C3%BCche", fetchImpl })).resolves.toEqual({
      ...CONFIG,
      basePath: "/f/küche",
    });
    expect(fetchImpl).toHaveBeenCalledWith("/runtime-config/k%C3%BCche", { headers: { accept: "application/json" } });
  });

  it.each([
    ["a status other than 2xx", async () => Response.json(CONFIG, { status: 404 })],
    ["a network failure", async () => Promise.reject(new TypeError("Failed to fetch"))],
    ["a body that is not JSON", async () => new Response("<!doctype html>", { status: 200 })],
  ])("in a browser gives none for %s", async (_case, answer) => {
    await expect(obtainRuntimeConfig({ bridge: null, pathname: "/f/kitchen/", fetchImpl: servedBy(answer) })).resolves.toBeNull();
  });

  it("outside /f/<name>/ makes no request", async () => {
    const fetchImpl = servedBy(async () => Response.json(CONFIG));
    await expect(obtainRuntimeConfig({ bridge: null, pathname: "/foo/", fetchImpl })).resolves.toBeNull();
    expect(fetchImpl).not.toHaveBeenCalled();
  });

  it("leaves out a served field that is not text", async () => {
    const fetchImpl = servedBy(async () => Response.json({ coreHttpUrl: "http://h:1/api/v1", coreWsUrl: null }));
    await expect(obtainRuntimeConfig({ bridge: null, pathname: "/f/k/", fetchImpl })).resolves.toEqual({
      coreHttpUrl: "http://h:1/api/v1",
    });
  });
});

describe("runtime values", () => {
  it("start at the built-in loopback address on port 4317", () => {
    expect(currentHttpBase()).toBe("http://127.0.0.1:4317/api/v1");
    expect(currentEventStreamUrl()).toBe("ws://127.0.0.1:4317/ws");
    expect(currentBasePath()).toBe("");
    expect(currentCoreClient().baseUrl).toBe("http://127.0.0.1:4317/api/v1");
  });

  it("take a configuration's fields and keep the built-in value of a missing one", () => {
    applyRuntimeConfig({ coreHttpUrl: "http://127.0.0.1:5000/api/v1", basePath: "/f/kitchen/" });
    expect(currentHttpBase()).toBe("http://127.0.0.1:5000/api/v1");
    expect(currentCoreClient().baseUrl).toBe("http://127.0.0.1:5000/api/v1");
    expect(currentEventStreamUrl()).toBe("ws://127.0.0.1:4317/ws");
    expect(currentBasePath()).toBe("/f/kitchen");
  });

  it("stay built in without a configuration", () => {
    applyRuntimeConfig(null);
    expect(currentHttpBase()).toBe("http://127.0.0.1:4317/api/v1");
  });
});
