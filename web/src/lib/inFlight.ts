// One request per tap. A button's re-rendered `disabled` and a mutation's
// `isPending` are read at render time, so two taps a few milliseconds apart
// both get past them. This guard is claimed synchronously inside the handler,
// before anything is sent, and released only when the run has settled; the
// pending state a button shows follows it. Runs carry a key, so the rows of a
// list each have their own: the same row refuses a second start while another
// row may run at the same time.
import { useMemo, useState } from "react";

/** The key of a run that stands for the whole action, not one item of a list. */
export const WHOLE_ACTION = "";

/** The runs under way, outside React: claiming and releasing are synchronous. */
export class InFlightRuns {
  private readonly running = new Map<string, Promise<unknown>>();
  private readonly onChange: (running: ReadonlySet<string>) => void;

  constructor(onChange: (running: ReadonlySet<string>) => void = () => undefined) {
    this.onChange = onChange;
  }

  /**
   * Starts `task` unless a run under the same key is under way. Returns the
   * task's promise, or null when the start was refused; the key is free again
   * once that promise has settled, whichever way.
   */
  run<T>(task: () => Promise<T> | T, key: string = WHOLE_ACTION): Promise<T> | null {
    if (this.running.has(key)) return null;
    // Claimed before the task starts, so a start from inside the task is refused too.
    this.running.set(key, Promise.resolve());
    let promise: Promise<T>;
    try {
      promise = Promise.resolve(task());
    } catch (error) {
      promise = Promise.reject(error);
    }
    this.running.set(key, promise);
    this.changed();
    const release = () => {
      this.running.delete(key);
      this.changed();
    };
    promise.then(release, release);
    return promise;
  }

  /**
   * Starts `task`, or hands back the promise of the run under way with the
   * same key: for callers that wait for an action's outcome, a second tap
   * shares the first one's.
   */
  runOrJoin<T>(task: () => Promise<T>, key: string = WHOLE_ACTION): Promise<T> {
    return this.run(task, key) ?? (this.running.get(key) as Promise<T>);
  }

  isRunning(key?: string): boolean {
    return key === undefined ? this.running.size > 0 : this.running.has(key);
  }

  private changed() {
    this.onChange(new Set(this.running.keys()));
  }
}

export interface InFlightGuard {
  /** Starts `task` unless the same key runs; null when refused (see `InFlightRuns.run`). */
  run<T>(task: () => Promise<T> | T, key?: string): Promise<T> | null;
  /** Starts `task`, or joins the run of the same key under way (see `InFlightRuns.runOrJoin`). */
  runOrJoin<T>(task: () => Promise<T>, key?: string): Promise<T>;
  /** Whether the run of this key, or without a key any run, is under way: what a button's `disabled` follows. */
  isRunning(key?: string): boolean;
  /** Any run under way. */
  pending: boolean;
}

const NOTHING_RUNNING: ReadonlySet<string> = new Set();

/** A guard owned by one component; its pending state re-renders the component. */
export function useInFlight(): InFlightGuard {
  const [running, setRunning] = useState(NOTHING_RUNNING);
  const [runs] = useState(() => new InFlightRuns(setRunning));
  return useMemo(
    () => ({
      run: (task, key) => runs.run(task, key),
      runOrJoin: (task, key) => runs.runOrJoin(task, key),
      isRunning: (key) => (key === undefined ? running.size > 0 : running.has(key)),
      pending: running.size > 0,
    }),
    [runs, running],
  );
}
