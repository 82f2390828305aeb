// @vitest-environment jsdom
// "Mehr laden" on a list the core pages by offset: newer records push older
// ones onto the next page, which may then bring nothing new.
import { QueryClient, QueryClientProvider } from "@tanstack/react-query";
import { act, renderHook, waitFor } from "@testing-library/react";
import type { ReactNode } from "react";
import { describe, expect, it } from "vitest";
import { usePagedList, type Page } from "./pagedList";

const LIMIT = 3;

/** A log whose newest records come first, served by offset like the core's cursor. */
function fakeLog(initial: string[]) {
  const log = { records: initial, asked: [] as Array<string | undefined> };
  const fetchPage = async (cursor: string | undefined): Promise<Page<{ id: string }>> => {
    log.asked.push(cursor);
    const offset = Number(cursor ?? 0);
    const data = log.records.slice(offset, offset + LIMIT).map((id) => ({ id }));
    const next = offset + LIMIT < log.records.length ? String(offset + LIMIT) : null;
    return { data, meta: { count: data.length, nextCursor: next } };
  };
  return { log, fetchPage };
}

describe("loading more of a paged list", () => {
  const r6 = ["r6", "r5", "r4", "r3", "r2", "r1"];
  it.each([
    // case, the log at the first page, the log when "Mehr laden" is pressed, records shown then, cursors asked for, more to load
    ["nothing new arrived: one page", r6, r6, r6, [undefined, "3"], false],
    ["three new records pushed a whole page: on to the next", r6, ["n3", "n2", "n1", ...r6], r6, [undefined, "3", "6"], false],
    [
      "three new, and more pages than shown: stops at the first new record",
      ["r9", "r8", "r7", ...r6],
      ["n3", "n2", "n1", "r9", "r8", "r7", ...r6],
      ["r9", "r8", "r7", "r6", "r5", "r4"],
      [undefined, "3", "6"],
      true,
    ],
    ["only known records up to the end (the oldest rotated away): stops there", ["r3", "r2", "r1", "r0"], ["n3", "n2", "n1", "r3", "r2", "r1"], ["r3", "r2", "r1"], [undefined, "3"], false],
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
