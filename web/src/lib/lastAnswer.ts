// What a status display reads from a query: its last answer, never its fetch
// state. While a query that has never succeeded asks again, the library sets
// it back to "pending" and forgets its error, so `isError` is false during
// every retry of a core that keeps failing; read that way a failing core
// looks reachable most of the time. The last answer is the success or the
// failure that came last, or none before the first.
import type { QueryObserverResult } from "@tanstack/react-query";

export type LastAnswer<T> =
  | { kind: "none" }
  | { kind: "success"; data: T; at: number }
  | { kind: "failure"; at: number };

type QueryOutcome<T> = Pick<QueryObserverResult<T>, "status" | "data" | "dataUpdatedAt" | "errorUpdatedAt" | "errorUpdateCount">;

export function lastAnswer<T>(query: QueryOutcome<T>): LastAnswer<T> {
  // A query that has data keeps the status of its latest outcome while it asks again.
  if (query.status === "success" && query.data !== undefined) return { kind: "success", data: query.data, at: query.dataUpdatedAt };
  if (query.status === "error" || query.errorUpdateCount > 0) return { kind: "failure", at: query.errorUpdatedAt };
  return { kind: "none" };
}
