// Lists the core serves page by page behind a cursor. The cursor names the
// last record of a page, so records that arrive meanwhile never shift the
// next page: "Mehr laden" adds the next older records, in order.
import { useInfiniteQuery, type QueryKey } from "@tanstack/react-query";
import { useCallback } from "react";
import { useInFlight } from "../../lib/inFlight";

export interface Page<T> {
  data: T[];
  meta: { count: number; nextCursor: string | null };
}

/** The records of all loaded pages in page order, each id once (a key React can rely on). */
export function uniqueById<T extends { id: string }>(pages: ReadonlyArray<Page<T>> | undefined): T[] {
  const seen = new Set<string>();
  const records: T[] = [];
  for (const page of pages ?? []) {
    for (const record of page.data) {
      if (seen.has(record.id)) continue;
      seen.add(record.id);
      records.push(record);
    }
  }
  return records;
}

export function usePagedList<T extends { id: string }>(options: {
  queryKey: QueryKey;
  fetchPage: (cursor: string | undefined) => Promise<Page<T>>;
  enabled: boolean;
  refetchInterval?: number | false;
}) {
  const query = useInfiniteQuery({
    queryKey: options.queryKey,
    queryFn: ({ pageParam }) => options.fetchPage(pageParam),
    initialPageParam: undefined as string | undefined,
    getNextPageParam: (last) => last.meta.nextCursor ?? undefined,
    enabled: options.enabled,
    refetchInterval: options.refetchInterval,
  });
  const guard = useInFlight();
  const { fetchNextPage } = query;
  const records = uniqueById(query.data?.pages);

  /** The next page: one request per press, however fast the taps. */
  const loadMore = useCallback(() => guard.run(async () => void (await fetchNextPage())), [guard, fetchNextPage]);
  return { ...query, records, loadMore, loadingMore: guard.pending };
}
