// The sync jobs page's filter: what the fields store and what is sent.
import { germanCollator } from "./format";

export const DEFAULT_SYNC_LIMIT = 50;
export const SYNC_STATUSES = ["PENDING", "RUNNING", "RETRY_WAIT", "DONE", "FAILED"] as const;
export const SYNC_OPERATIONS = ["CREATE", "UPDATE", "DELETE", "SYNC", "UPDATE_SERIES", "DELETE_SERIES"] as const;
const BUILT_IN_ENTITY_TYPES = ["CALENDAR", "CALENDAR_EVENT", "LMSCLOUD_ACCOUNT"];

export interface SyncFilter {
  status?: (typeof SYNC_STATUSES)[number];
  provider?: string;
  entityType?: string;
  operation?: (typeof SYNC_OPERATIONS)[number];
  limit: number;
}

/**
 * What a change of the limit field stores: the value truncated and held
 * between 1 and 100; an emptied field reads as 0 and so becomes 1; anything
 * that is not a finite number gives the default.
 */
export function clampLimit(fieldValue: string): number {
  const value = fieldValue.trim() === "" ? 0 : Number(fieldValue);
  if (!Number.isFinite(value)) return DEFAULT_SYNC_LIMIT;
  return Math.min(100, Math.max(1, Math.trunc(value)));
}

/** A trimmed free-text filter; empty means no parameter. */
export function textFilter(value: string): string | undefined {
  const trimmed = value.trim();
  return trimmed === "" ? undefined : trimmed;
}

/** The built-in entity types and those of the loaded jobs, once each, in German order. */
export function entityTypeSuggestions(loaded: ReadonlyArray<{ entityType: string }>): string[] {
  const all = new Set<string>(BUILT_IN_ENTITY_TYPES);
  for (const job of loaded) if (job.entityType.trim() !== "") all.add(job.entityType);
  return [...all].sort(germanCollator.compare);
}
