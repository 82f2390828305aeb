// Where a page stands with the stored record it edits or acts on: still
// loading, failed to load, or in hand. A record that the read answered
// without (a list in which it no longer is) counts as failed, for the same
// reason as a 404: the entry no longer exists.
import { TovenaApiError } from "../api/errors";

/** What of a query this needs; a query result of the query library is one. */
export interface RecordRead<Data> {
  data: Data | undefined;
  error: unknown;
}

export type RecordState<Record> =
  | { status: "loading" }
  | { status: "failed"; error: unknown }
  | { status: "loaded"; record: Record };

/** The failure of a record that a successful read did not contain. */
export const RECORD_GONE = new TovenaApiError("NOT_FOUND", 404, "NOT_FOUND");

/**
 * The state of the record that `pick` finds in what the read answered (the
 * answer itself without `pick`). An answer wins over an error: a refetch that
 * failed leaves the record in hand, so a draft over it stays.
 */
export function recordState<Data, Record = Data>(read: RecordRead<Data>, pick?: (data: Data) => Record | null | undefined): RecordState<Record> {
  if (read.data !== undefined) {
    const record = pick ? pick(read.data) : (read.data as unknown as Record | null);
    return record === null || record === undefined ? { status: "failed", error: RECORD_GONE } : { status: "loaded", record };
  }
  if (read.error !== null && read.error !== undefined) return { status: "failed", error: read.error };
  return { status: "loading" };
}
