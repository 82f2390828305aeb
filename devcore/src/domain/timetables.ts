// What is in force for a person on a date: plans, versions, entries.
import type {
  EffectiveTimetable,
  SchoolWeekday,
  Timetable,
  TimetableDetail,
  TimetableEntry,
  TimetableStatus,
  TimetableSummary,
  TimetableVersion,
} from "../contract.ts";
import type { State } from "../store/state.ts";

export const WEEKDAY_ORDER: SchoolWeekday[] = ["MONDAY", "TUESDAY", "WEDNESDAY", "THURSDAY", "FRIDAY", "SATURDAY"];

export function versionsOf(state: State, timetableId: string): TimetableVersion[] {
  return state.timetableVersions.filter((v) => v.timetableId === timetableId).sort((a, b) => a.validFrom.localeCompare(b.validFrom));
}

export function versionAt(state: State, timetableId: string, date: string): TimetableVersion | null {
  const current = versionsOf(state, timetableId).filter((v) => v.validFrom <= date && (v.validTo === null || v.validTo >= date));
  return current.at(-1) ?? null;
}

function nextVersion(state: State, timetableId: string, date: string): TimetableVersion | null {
  return versionsOf(state, timetableId).find((v) => v.validFrom > date) ?? null;
}

export function entriesOf(state: State, versionId: string): TimetableEntry[] {
  const day = (entry: TimetableEntry) => (entry.weekday ? WEEKDAY_ORDER.indexOf(entry.weekday) : -1);
  return state.timetableEntries
    .filter((entry) => entry.timetableVersionId === versionId)
    .sort((a, b) => day(a) - day(b) || (a.periodNumber ?? 0) - (b.periodNumber ?? 0) || a.position - b.position);
}

function statusOf(state: State, timetable: Timetable, date: string): TimetableStatus {
  if (!timetable.active) return "INACTIVE";
  const suspension = state.timetableSuspensions.find((s) => s.timetableId === timetable.id && s.from <= date && s.to >= date);
  if (suspension) return suspension.source === "SCHOOL_HOLIDAY" ? "HOLIDAY" : "MANUALLY_SUSPENDED";
  if (versionAt(state, timetable.id, date)) return "ACTIVE";
  return nextVersion(state, timetable.id, date) ? "FUTURE" : "ARCHIVED";
}

export function summaryOf(state: State, timetable: Timetable, date: string): TimetableSummary {
  return {
    timetable,
    personName: state.users.find((user) => user.id === timetable.personId)?.displayName ?? "",
    status: statusOf(state, timetable, date),
    currentVersion: versionAt(state, timetable.id, date),
    nextVersion: nextVersion(state, timetable.id, date),
  };
}

/** A plan with its versions, the entries of the version in force (else the newest), and its suspensions. */
export function detailOf(state: State, timetable: Timetable, date: string): TimetableDetail {
  const versions = versionsOf(state, timetable.id);
  const shown = versionAt(state, timetable.id, date) ?? versions.at(-1) ?? null;
  return {
    timetable,
    versions,
    entries: shown ? entriesOf(state, shown.id) : [],
    suspensions: state.timetableSuspensions.filter((s) => s.timetableId === timetable.id),
  };
}

/** What one plan puts in force on a date, or why it is not in force. */
export function effectiveOf(state: State, chosen: Timetable | null, date: string): EffectiveTimetable {
  if (!chosen) return { date, timetable: null, version: null, entries: [], active: false, inactiveReason: null };
  const status = statusOf(state, chosen, date);
  const version = versionAt(state, chosen.id, date);
  return {
    date,
    timetable: chosen,
    version,
    entries: version ? entriesOf(state, version.id) : [],
    active: status === "ACTIVE",
    inactiveReason: status === "ACTIVE" ? null : status,
  };
}

/** A person's plan in force on a date: the first active one, else the first not deleted. */
export function effectiveFor(state: State, userId: string, date: string): EffectiveTimetable {
  const plans = state.timetables.filter((timetable) => timetable.personId === userId);
  const chosen = plans.find((plan) => statusOf(state, plan, date) === "ACTIVE") ?? plans.find((plan) => plan.active) ?? null;
  return effectiveOf(state, chosen, date);
}
