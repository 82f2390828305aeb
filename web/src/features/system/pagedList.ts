// Lists the core serves page by page behind a cursor.
import { useInfiniteQuery, type QueryKey } from "@tanstack/react-query";
import { useCallback } from "react";
import { useInFlight } from "../../lib/inFlight";

export interface Page<T> {
  data: T[];
  meta: { count: number; nextCursor: string | null };
}

/**
 * The records of all loaded pages in page order, each id once: the cursor is
 * an offset, so records that arrive between two page loads push older ones
 * onto the next page, where they would show a second time.
 */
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

/** Pages asked for by one "Mehr laden" at most, should a cursor never move on. */
const MAX_PAGES_PER_LOAD = 50;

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
  const shown = records.length;

  /**
   * The next page, and the ones after it while a page brings only records
   * already shown (newer records pushed them onto it): one press always ends
   * with something new or at the end of the list.
   */
  const loadMore = useCallback(
    () =>
      guard.run(async () => {
        for (let round = 0; round < MAX_PAGES_PER_LOAD; round++) {
          const result = await fetchNextPage();
          if (result.isError || uniqueById(result.data?.pages).length > shown || !result.hasNextPage) return;
        }
      }),
    [guard, fetchNextPage, shown],
  );
  return { ...query, records, loadMore, loadingMore: guard.pending };
}
