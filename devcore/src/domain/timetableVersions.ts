// How the versions of one plan follow one another: one version per start
// date, one in force on any day, and a version that has begun is history.
// A version placed on a date (a new one, or a planned one moved there) ends
// the version running on that day the day before, ends itself the day
// before the next planned version, and replaces only a version starting on
// that very day (a deliberate re-import for that day): a planned version
// with its lessons is never deleted as a side effect.
import type { TimetableVersion } from "../contract.ts";
import { conflict } from "../http/errors.ts";
import type { State } from "../store/state.ts";
import { addDays } from "../time.ts";
import { versionsOf } from "./timetables.ts";

/** Places a version (already in the state, or about to be) at its start date and fits the others around it. */
export function placeVersion(state: State, placed: TimetableVersion, today: string, now: string): void {
  const others = versionsOf(state, placed.timetableId).filter((version) => version.id !== placed.id);
  const begun = others.find((version) => version.validFrom >= placed.validFrom && version.validFrom <= today);
  if (begun) {
    throw conflict("TIMETABLE_VERSION_STARTED", `The version valid from ${begun.validFrom} has begun and starts on or after ${placed.validFrom}`);
  }
  const replaced = new Set(others.filter((version) => version.validFrom === placed.validFrom).map((version) => version.id));
  state.timetableVersions = state.timetableVersions.filter((version) => !replaced.has(version.id));
  state.timetableEntries = state.timetableEntries.filter((entry) => !replaced.has(entry.timetableVersionId));
  for (const version of others) {
    if (replaced.has(version.id) || version.validFrom > placed.validFrom) continue;
    if (version.validTo !== null && version.validTo < placed.validFrom) continue;
    version.validTo = addDays(placed.validFrom, -1);
    version.updatedAt = now;
  }
  const next = others.find((version) => version.validFrom > placed.validFrom);
  placed.validTo = next ? addDays(next.validFrom, -1) : null;
  placed.updatedAt = now;
  if (!state.timetableVersions.includes(placed)) state.timetableVersions.push(placed);
}

/**
 * Moves a version that has not begun to another start. Its days go back to
 * the version it took over from first, so that a half-made version moved
 * later leaves the version before it in force, whole, until the new start.
 */
export function moveVersion(state: State, version: TimetableVersion, validFrom: string, today: string, now: string): void {
  if (version.validFrom <= today) {
    throw conflict("TIMETABLE_VERSION_STARTED", `The version valid from ${version.validFrom} has begun and keeps its start`);
  }
  if (validFrom === version.validFrom) return;
  const handedOver = addDays(version.validFrom, -1);
  const before = versionsOf(state, version.timetableId).find((candidate) => candidate.id !== version.id && candidate.validTo === handedOver);
  const previous = { validFrom: version.validFrom, validTo: version.validTo, beforeTo: before?.validTo ?? null };
  if (before) before.validTo = version.validTo;
  version.validFrom = validFrom;
  try {
    placeVersion(state, version, today, now);
  } catch (error) {
    // Refused: everything stays as it was.
    Object.assign(version, { validFrom: previous.validFrom, validTo: previous.validTo });
    if (before) before.validTo = previous.beforeTo;
    throw error;
  }
  if (before) before.updatedAt = now;
}
