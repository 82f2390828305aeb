// @vitest-environment jsdom
import { QueryClient, QueryClientProvider } from "@tanstack/react-query";
import { act, cleanup, fireEvent, render, renderHook, screen } from "@testing-library/react";
import type { ReactNode } from "react";
import { afterEach, describe, expect, it, vi } from "vitest";
import { InFlightRuns } from "./inFlight";
import { useGuardedMutation } from "./useGuardedMutation";

afterEach(cleanup);

/** A stand-in request per call that the test settles by hand. */
function pendingRequests() {
  const calls: { id: string; resolve(value: string): void; reject(error: Error): void }[] = [];
  const send = vi.fn(
    (id: string) =>
      new Promise<string>((resolve, reject) => {
        calls.push({ id, resolve, reject });
      }),
  );
  return { calls, send };
}

function wrapper({ children }: { children: ReactNode }) {
  const client = new QueryClient({ defaultOptions: { mutations: { retry: false } } });
  return <QueryClientProvider client={client}>{children}</QueryClientProvider>;
}

describe("the in-flight guard of a mutation", () => {
  it.each([
    { case: "the same action twice", itemKey: undefined, starts: ["a", "a"], sent: ["a"] },
    { case: "two items of an action without item keys", itemKey: undefined, starts: ["a", "b"], sent: ["a"] },
    { case: "the same item twice", itemKey: (id: string) => id, starts: ["a", "a"], sent: ["a"] },
    { case: "two different items", itemKey: (id: string) => id, starts: ["a", "b", "a"], sent: ["a", "b"] },
  ])("sends once per running key for two synchronous starts: $case", async ({ itemKey, starts, sent }) => {
    const { send } = pendingRequests();
    const { result } = renderHook(() => useGuardedMutation({ mutationFn: send, itemKey }), { wrapper });
    // One closure, no render between the starts: what two taps before a re-render see.
    await act(async () => {
      for (const id of starts) result.current.mutate(id);
    });
    expect(send.mock.calls.map(([id]) => id)).toEqual(sent);
  });

  it.each([
    { outcome: "success", settle: (call: { resolve(value: string): void }) => call.resolve("done") },
    { outcome: "failure", settle: (call: { reject(error: Error): void }) => call.reject(new Error("refused")) },
  ])("takes a new start again after a $outcome, and shows pending only while one runs", async ({ settle }) => {
    const { calls, send } = pendingRequests();
    const { result } = renderHook(() => useGuardedMutation({ mutationFn: send }), { wrapper });
    expect(result.current.isPending).toBe(false);
    await act(async () => result.current.mutate("a"));
    expect(result.current.isPending).toBe(true);
    await act(async () => result.current.mutate("a"));
    expect(send).toHaveBeenCalledTimes(1);

    await act(async () => settle(calls[0]!));
    expect(result.current.isPending).toBe(false);
    await act(async () => result.current.mutate("a"));
    expect(send).toHaveBeenCalledTimes(2);
  });

  it("keeps each item's pending state and callbacks apart while two items run", async () => {
    const { calls, send } = pendingRequests();
    const done: string[] = [];
    const failed: string[] = [];
    const { result } = renderHook(() => useGuardedMutation({ mutationFn: send, itemKey: (id: string) => id }), { wrapper });
    await act(async () => {
      result.current.mutate("a", { onSuccess: (data, id) => done.push(`${id}:${data}`) });
      result.current.mutate("b", { onError: (_error, id) => failed.push(id) });
    });
    expect([result.current.isPendingFor("a"), result.current.isPendingFor("b"), result.current.isPendingFor("c")]).toEqual([
      true,
      true,
      false,
    ]);

    await act(async () => calls[1]!.reject(new Error("gone wrong")));
    expect([result.current.isPendingFor("a"), result.current.isPendingFor("b")]).toEqual([true, false]);
    await act(async () => calls[0]!.resolve("ok"));
    expect(result.current.isPending).toBe(false);
    expect({ done, failed }).toEqual({ done: ["a:ok"], failed: ["b"] });
  });

  it("answers a refused start of the awaited form with null", async () => {
    const { calls, send } = pendingRequests();
    const { result } = renderHook(() => useGuardedMutation({ mutationFn: send }), { wrapper });
    let first: Promise<string> | null = null;
    let second: Promise<string> | null = null;
    await act(async () => {
      first = result.current.mutateAsync("a");
      second = result.current.mutateAsync("a");
    });
    expect(second).toBeNull();
    await act(async () => calls[0]!.resolve("saved"));
    await expect(first).resolves.toBe("saved");
  });

  it("lets a double click on a rendered button send once", async () => {
    const { calls, send } = pendingRequests();
    function SaveButton() {
      const save = useGuardedMutation({ mutationFn: send });
      return (
        <button type="button" disabled={save.isPending} onClick={() => save.mutate("a")}>
          Speichern
        </button>
      );
    }
    render(<SaveButton />, { wrapper });
    const button = screen.getByRole("button", { name: "Speichern" });
    // Both clicks land before React renders the disabled button.
    await act(async () => {
      fireEvent.click(button);
      fireEvent.click(button);
    });
    expect(send).toHaveBeenCalledTimes(1);
    expect(button).toHaveProperty("disabled", true);
    await act(async () => calls[0]!.resolve("saved"));
    expect(button).toHaveProperty("disabled", false);
  });
});

describe("the runs under way", () => {
  it("frees a key whose task throws before it returns a promise", async () => {
    const runs = new InFlightRuns();
    const failing = runs.run(() => {
      throw new Error("bad input");
    });
    expect(runs.isRunning()).toBe(true);
    await expect(failing).rejects.toThrow("bad input");
    expect(runs.isRunning()).toBe(false);
    expect(runs.run(() => "again")).not.toBeNull();
  });

  it("hands a second start of the same key the first one's outcome, and starts other keys", async () => {
    const runs = new InFlightRuns();
    const { calls, send } = pendingRequests();
    const first = runs.runOrJoin(() => send("a"), "note-delete:1");
    const second = runs.runOrJoin(() => send("a"), "note-delete:1");
    const other = runs.runOrJoin(() => send("b"), "note-delete:2");
    expect(send.mock.calls.map(([id]) => id)).toEqual(["a", "b"]);
    expect(second).toBe(first);
    calls[0]!.resolve("done");
    calls[1]!.resolve("done too");
    await expect(Promise.all([first, second, other])).resolves.toEqual(["done", "done", "done too"]);
    expect(runs.isRunning()).toBe(false);
  });
});
