// What stands below a list the core serves page by page: that nothing was
// found, that the load failed (never told as nothing found), that it runs,
// and "Mehr laden" while pages remain.
import { LoadError } from "../../ui/LoadError";
import { SmallButton } from "./SystemCard";

interface PagedListState {
  isFetching: boolean;
  isFetchingNextPage: boolean;
  isError: boolean;
  error: unknown;
  hasNextPage: boolean;
  loadingMore: boolean;
  loadMore(): unknown;
}

export interface PagedListEndProps {
  list: PagedListState;
  /** How many records the page shows now (after its own search, if any). */
  shownCount: number;
  texts: { empty: string; failed: string; loading: string };
  errorTestId: string;
}

export function PagedListEnd({ list, shownCount, texts, errorTestId }: PagedListEndProps) {
  return (
    <>
      {!list.isFetching && shownCount === 0 && !list.isError && <p className="text-slate-500">{texts.empty}</p>}
      {!list.isFetching && list.isError && <LoadError lead={texts.failed} error={list.error} testId={errorTestId} />}
      {list.isFetching && <p className="text-slate-500">{texts.loading}</p>}
      {list.hasNextPage && (
        <SmallButton disabled={list.isFetchingNextPage || list.loadingMore} onClick={() => void list.loadMore()}>
          Mehr laden
        </SmallButton>
      )}
    </>
  );
}
