// Brings a stored timetable version in line with the draft. The page keeps
// what each request achieved, so a retry after a partial failure completes
// the rest instead of repeating it: created entries are remembered by their
// client id, deletions leave the baseline, and an entry already gone counts
// as deleted. Entries whose stored form equals the draft's are not sent.
import { goneCountsAsDone } from "../../api/alreadyGone";
import type { TimetableEntryInput } from "../../contract";
import { wireForm, type DraftEntry } from "./timetableDraft";

export interface EntryRequests {
  create(versionId: string, input: TimetableEntryInput): Promise<{ id: string }>;
  update(entryId: string, input: TimetableEntryInput): Promise<unknown>;
  remove(entryId: string): Promise<unknown>;
}

/** What the core holds of one version as far as this page knows, kept across attempts. */
export interface SyncBaseline {
  /** The version's entries on the core: id to the stored wire form (as JSON text). */
  stored: Map<string, string>;
  /** Ids the core gave entries this page created, by client id. */
  created: Map<string, string>;
}

const formText = (input: TimetableEntryInput) => JSON.stringify(input);

export function newBaseline(stored: readonly DraftEntry[]): SyncBaseline {
  return { stored: new Map(stored.flatMap((entry) => (entry.id ? [[entry.id, formText(wireForm(entry))] as const] : []))), created: new Map() };
}

async function settleAll(tasks: Array<Promise<unknown>>): Promise<void> {
  const results = await Promise.allSettled(tasks);
  const failure = results.find((result): result is PromiseRejectedResult => result.status === "rejected");
  if (failure) throw failure.reason;
}

/** The entries to save with the ids the core gave them in earlier attempts. */
export function resolveIds(toSave: readonly DraftEntry[], baseline: SyncBaseline): DraftEntry[] {
  return toSave.map((entry) => {
    const id = entry.id ?? baseline.created.get(entry.clientId);
    return id ? { ...entry, id } : entry;
  });
}

export async function synchroniseVersion(
  versionId: string,
  toSave: readonly DraftEntry[],
  baseline: SyncBaseline,
  requests: EntryRequests,
): Promise<void> {
  const entries = resolveIds(toSave, baseline);
  const kept = new Set(entries.flatMap((entry) => (entry.id ? [entry.id] : [])));
  await settleAll(
    [...baseline.stored.keys()]
      .filter((id) => !kept.has(id))
      .map(async (id) => {
        await goneCountsAsDone(requests.remove(id));
        baseline.stored.delete(id);
      }),
  );
  await settleAll(
    entries.map(async (entry) => {
      const form = wireForm(entry);
      if (entry.id) {
        if (baseline.stored.get(entry.id) === formText(form)) return;
        await requests.update(entry.id, form);
        baseline.stored.set(entry.id, formText(form));
        return;
      }
      const created = await requests.create(versionId, form);
      baseline.created.set(entry.clientId, created.id);
      baseline.stored.set(created.id, formText(form));
    }),
  );
}
