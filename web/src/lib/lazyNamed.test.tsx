// @vitest-environment jsdom
import { act, cleanup, render, renderHook, screen } from "@testing-library/react";
import { Suspense } from "react";
import { afterEach, describe, expect, it, vi } from "vitest";
import { lazyNamed, useLazyReady } from "./lazyNamed";

afterEach(cleanup);

function Counter({ label }: { label: string }) {
  return <p>{label}</p>;
}

/** A module whose arrival the test decides. */
function deferredModule() {
  let arrive!: () => void;
  const arrived = new Promise<{ Counter: typeof Counter }>((resolve) => {
    arrive = () => resolve({ Counter });
  });
  const load = vi.fn(() => arrived);
  return { load, arrive: () => act(async () => arrive()) };
}

describe("lazyNamed", () => {
  it.each([
    ["whose module has arrived is drawn at once, never its fallback", true],
    ["whose module is still on its way shows the fallback first", false],
  ])("a component %s", async (_, preloaded) => {
    const module = deferredModule();
    const Lazy = lazyNamed<{ label: string }, { Counter: typeof Counter }>(module.load, "Counter");
    if (preloaded) {
      const done = Lazy.preload();
      await module.arrive();
      await done;
    }
    render(
      <Suspense fallback={<p>lädt</p>}>
        <Lazy label="Zähler" />
      </Suspense>,
    );
    expect(screen.queryByText("lädt") === null).toBe(preloaded);
    expect(Lazy.isLoaded()).toBe(preloaded);
  });

  it("fails like a module that did not load when the export is missing", async () => {
    const Lazy = lazyNamed<object, Record<string, unknown>>(async () => ({ Other: Counter }), "Counter");
    await expect(Lazy.preload()).rejects.toThrow("Export Counter not found");
  });
});

describe("useLazyReady", () => {
  it("asks for the module only once told to start, and is ready when it has arrived", async () => {
    const module = deferredModule();
    const Lazy = lazyNamed<{ label: string }, { Counter: typeof Counter }>(module.load, "Counter");
    const { result, rerender } = renderHook(({ start }) => useLazyReady(Lazy, start), { initialProps: { start: false } });
    expect(module.load).not.toHaveBeenCalled();
    rerender({ start: true });
    expect(module.load).toHaveBeenCalledTimes(1);
    expect(result.current).toBe(false);
    await module.arrive();
    expect(result.current).toBe(true);
  });

  it("counts a module that failed to load as ready, so that drawing it reaches the error boundary", async () => {
    const Lazy = lazyNamed<object, Record<string, unknown>>(() => Promise.reject(new Error("offline")), "Counter");
    const { result } = renderHook(() => useLazyReady(Lazy));
    await act(async () => undefined);
    expect(result.current).toBe(true);
  });
});
