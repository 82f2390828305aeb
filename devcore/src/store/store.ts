// The stand-in core's data, kept in one JSON file in the data directory and
// rewritten whole (temporary file and rename) after every change, so a
// core killed at any moment comes back with everything it had answered.
import { existsSync, readFileSync, renameSync } from "node:fs";
import { join } from "node:path";

import { writeJsonAtomic } from "../atomicFile.ts";
import { log } from "../log.ts";
import { emptyState, type State } from "./state.ts";

const STATE_FILE_NAME = "devcore-state.json";

/** Reads a state document; missing collections (an older file) are filled in empty. */
export function parseState(text: string): State {
  const value = JSON.parse(text) as Partial<State>;
  if (typeof value !== "object" || value === null || value.schemaVersion !== 1) {
    throw new Error("not a devcore state document");
  }
  return { ...emptyState(), ...value } as State;
}

export class Store {
  state: State;
  /** Whether this start made the data from the seed. */
  seeded = false;
  private dirty = false;

  constructor(
    readonly file: string,
    state: State,
  ) {
    this.state = state;
  }

  /** Opens the data directory's state, seeding it when there is none yet. */
  static open(dataDir: string, seed: () => State): Store {
    const file = join(dataDir, STATE_FILE_NAME);
    if (existsSync(file)) {
      try {
        return new Store(file, parseState(readFileSync(file, "utf8")));
      } catch (error) {
        // Keep the unreadable file for a person to look at; never overwrite it.
        const aside = `${file}.unreadable-${Date.now()}`;
        renameSync(file, aside);
        log("error", "devcore state unreadable, starting from the seed", { file: aside, error: String(error) });
      }
    }
    const store = new Store(file, seed());
    store.seeded = true;
    store.save();
    return store;
  }

  /** Marks a change made while answering a read, saved when the request ends. */
  touch(): void {
    this.dirty = true;
  }

  get isDirty(): boolean {
    return this.dirty;
  }

  save(): void {
    writeJsonAtomic(this.file, this.state);
    this.dirty = false;
  }

  replace(state: State): void {
    this.state = state;
    this.save();
  }
}
