// @vitest-environment jsdom
// "Mehr laden" on a list the core pages by a cursor naming the last record
// shown: records that arrive meanwhile never shift the next page.
import { QueryClient, QueryClientProvider } from "@tanstack/react-query";
import { act, renderHook, waitFor } from "@testing-library/react";
import type { ReactNode } from "react";
import { describe, expect, it } from "vitest";
import { usePagedList, type Page } from "./pagedList";

const LIMIT = 3;

/** A log whose newest records come first, paged as the core pages it: after the record the cursor names. */
function fakeLog(initial: string[]) {
  const log = { records: initial, asked: [] as Array<string | undefined> };
  const fetchPage = async (cursor: string | undefined): Promise<Page<{ id: string }>> => {
    log.asked.push(cursor);
    const start = cursor === undefined ? 0 : log.records.indexOf(cursor) + 1;
    const data = log.records.slice(start, start + LIMIT).map((id) => ({ id }));
    const next = start + LIMIT < log.records.length ? data[data.length - 1].id : null;
    return { data, meta: { count: log.records.length, nextCursor: next } };
  };
  return { log, fetchPage };
}

describe("loading more of a paged list", () => {
  const r6 = ["r6", "r5", "r4", "r3", "r2", "r1"];
  it.each([
    // case, the log at the first page, the log when "Mehr laden" is pressed, records shown then, cursors asked for, more to load
    ["nothing new arrived", r6, r6, r6, [undefined, "r4"], false],
    ["three new records arrived: the next older ones follow, in order", r6, ["n3", "n2", "n1", ...r6], r6, [undefined, "r4"], false],
    [
      "more new records than a page, and more pages than shown: one page further",
      ["r9", "r8", "r7", ...r6],
      ["n5", "n4", "n3", "n2", "n1", "r9", "r8", "r7", ...r6],
      ["r9", "r8", "r7", "r6", "r5", "r4"],
      [undefined, "r7"],
      true,
    ],
  ])("%s", async (_, initial, afterwards, shown, asked, more) => {
    const { log, fetchPage } = fakeLog(initial);
    const client = new QueryClient({ defaultOptions: { queries: { retry: false } } });
    const wrapper = ({ children }: { children: ReactNode }) => <QueryClientProvider client={client}>{children}</QueryClientProvider>;
    const { result } = renderHook(() => usePagedList({ queryKey: ["system-logs"], fetchPage, enabled: true }), { wrapper });
    await waitFor(() => expect(result.current.records).toHaveLength(LIMIT));
    log.records = afterwards;
    await act(async () => void (await result.current.loadMore()));
    await waitFor(() => expect(result.current.loadingMore).toBe(false));
    expect(result.current.records.map((record) => record.id)).toEqual(shown);
    expect(log.asked).toEqual(asked);
    expect(result.current.hasNextPage).toBe(more);
  });
});
