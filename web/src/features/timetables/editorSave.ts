// Saving the timetable editor's draft, in each of its modes. What a save
// already achieved (a created plan or version, created entries) is kept in
// `progress`, so that a second save after a failure completes the first
// instead of creating a further plan, version or entry.
import { errorText } from "../../api/errorText";
import { TovenaApiError } from "../../api/errors";
import type { CoreClient } from "../../api";
import { CELL_FIELDS, entriesToSave, type Draft, type DraftEntry } from "./timetableDraft";
import { newBaseline, synchroniseVersion, type EntryRequests, type SyncBaseline } from "./versionSync";

export type EditorMode = "edit" | "copy" | "create-draft" | "import-draft";

export interface SaveTarget {
  mode: EditorMode;
  token: string | null;
  draft: Draft;
  validFrom: string;
  validTo: string;
  name: string;
  /** Edit and copy modes: the plan of the route. */
  timetableId?: string;
  /** Edit mode: the version whose entries the editor shows, and the name as loaded. */
  versionId?: string;
  loadedName?: string;
  /** Create and import modes: whom a new plan is for, or the plan a new version goes into. */
  newPlan?: { personId: string; name: string } | null;
  intoPlanId?: string;
  draftMissing?: "TIMETABLE_CREATE_DRAFT_MISSING" | "TIMETABLE_IMPORT_DRAFT_MISSING";
}

export interface SaveProgress {
  planId?: string;
  versionId?: string;
  /** The start of the version made by an earlier attempt. */
  validFrom?: string;
  baseline?: SyncBaseline;
}

/** A new version's entries are all new: ids of a copied source version are dropped. */
const asNew = (entries: DraftEntry[]): DraftEntry[] => entries.map(({ id: _id, ...entry }) => entry);

export function entryRequests(client: CoreClient, token: string): EntryRequests {
  return {
    create: (versionId, input) => client.createTimetableEntry(versionId, input, token),
    update: (entryId, input) => client.updateTimetableEntry(entryId, input, token),
    remove: (entryId) => client.deleteTimetableEntry(entryId, token),
  };
}

/** Runs the save; resolves to the id of the plan to open afterwards. */
export async function saveTimetable(client: CoreClient, target: SaveTarget, progress: SaveProgress, editBaseline: SyncBaseline | null): Promise<string> {
  const { token } = target;
  if (!token) throw new Error("PARENT_SESSION_MISSING");
  const requests = entryRequests(client, token);
  const toSave = entriesToSave(target.draft);
  const validTo = target.validTo === "" ? null : target.validTo;

  if (target.mode === "edit") {
    if (!target.timetableId) throw new Error("TIMETABLE_ID_MISSING");
    if (!target.versionId || !editBaseline) throw new Error("TIMETABLE_VERSION_MISSING");
    const name = target.name.trim();
    if (name !== "" && name !== target.loadedName) {
      await client.updateTimetable(target.timetableId, { name }, token);
      target.loadedName = name;
    }
    await synchroniseVersion(target.versionId, toSave, editBaseline, requests);
    await client.updateTimetableVersion(target.timetableId, target.versionId, { validTo }, token);
    return target.timetableId;
  }

  if (target.draftMissing) throw new Error(target.draftMissing);
  if (!progress.planId) {
    if (target.mode === "copy" || target.intoPlanId) {
      const planId = target.mode === "copy" ? target.timetableId : target.intoPlanId;
      if (!planId) throw new Error("TIMETABLE_ID_MISSING");
      progress.planId = planId;
    } else {
      if (!target.newPlan) throw new Error(target.draftMissing ?? "TIMETABLE_CREATE_DRAFT_MISSING");
      const detail = await client.createTimetable({ ...target.newPlan, validFrom: target.validFrom }, token);
      const first = detail.versions[0];
      // The plan exists from here on; a retry fills it instead of creating another.
      progress.planId = detail.timetable.id;
      if (!first) throw new Error("TIMETABLE_VERSION_MISSING");
      Object.assign(progress, { versionId: first.id, validFrom: first.validFrom, baseline: newBaseline([]) });
    }
  }
  if (!progress.versionId) {
    const version = await client.createTimetableVersion(progress.planId, target.validFrom, token);
    Object.assign(progress, { versionId: version.id, validFrom: version.validFrom, baseline: newBaseline([]) });
  } else if (progress.validFrom !== target.validFrom) {
    // "Gültig ab" changed after an attempt that made a version: that version,
    // with the lessons it already holds, moves to the date on screen, so the
    // version before it stays in force, whole, until then. A core that
    // answers with the old start has not moved it: that is no success.
    const moved = await client.updateTimetableVersion(progress.planId, progress.versionId, { validFrom: target.validFrom }, token);
    if (moved.validFrom !== target.validFrom) throw new Error("TIMETABLE_VERSION_NOT_MOVED");
    progress.validFrom = moved.validFrom;
  }
  await synchroniseVersion(progress.versionId!, asNew(toSave), progress.baseline!, requests);
  if (validTo !== null) await client.updateTimetableVersion(progress.planId!, progress.versionId!, { validTo }, token);
  return progress.planId!;
}

// The editor's own word for a refusal; every other failure is told by the shared sentences.
const SAVE_TEXTS = { FORBIDDEN: "Keine Berechtigung für diesen Stundenplan." };

/** The save's failure in words; permission refusals are told by their code or status. */
export function saveErrorText(error: unknown): string {
  if (error instanceof TovenaApiError && error.status === 403) return SAVE_TEXTS.FORBIDDEN;
  return errorText(error, { texts: SAVE_TEXTS, fields: CELL_FIELDS });
}
