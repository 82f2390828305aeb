// Component tests of widget bodies: a fake action context in place of the
// grid's, with every action recorded, and the body drawn inside a query
// client whose profiles are already known.
import { QueryClient, QueryClientProvider } from "@tanstack/react-query";
import { render } from "@testing-library/react";
import type { ReactElement } from "react";
import { vi } from "vitest";
import { queryKeys } from "../../../api/queryKeys";
import { Widget } from "../../../contract";
import { sampleWidget, type SampleWidgetType } from "../../../contract/testing/samples";
import { installFakeCore, PROFILES } from "../../../testing/shell";
import { WidgetActionContext, type WidgetActionContextValue } from "../../dashboard/widgetFramework";

/** An action that went through. */
const resolved = () => vi.fn(() => Promise.resolve(true));

export function fakeActions(overrides: Partial<WidgetActionContextValue> = {}): WidgetActionContextValue {
  return {
    canVerifyTasks: false,
    canVerifyOwnCreatedTasks: false,
    canDeleteTasks: false,
    canCreateSelfTasks: false,
    canCompleteTasks: true,
    canManageNoteBoard: false,
    taskCompletePending: false,
    taskReopenPending: false,
    taskVerifyPending: false,
    taskClaimPending: false,
    createSelfTaskPending: false,
    deleteTaskPending: false,
    noteCreatePending: false,
    noteUpdatePending: false,
    pendingRoutineStepKey: null,
    recentlyCompletedRoutines: new Map(),
    taskClaimRefusal: null,
    sessionToken: null,
    sessionUserId: null,
    actorUserId: null,
    onCompleteTask: resolved(),
    onReopenTaskCompletion: resolved(),
    onClaimTask: resolved(),
    onCreateSelfTask: resolved(),
    onDeleteTask: resolved(),
    onCompleteRoutineStep: resolved(),
    onReopenRoutineStep: resolved(),
    onCreateNote: resolved(),
    onUpdateNote: resolved(),
    onArchiveNote: resolved(),
    onDeleteNote: resolved(),
    onRequestParentAuth: vi.fn(() => Promise.resolve(true)),
    onRequireActionAuth: vi.fn(() => Promise.resolve(true)),
    onVerifyParentTask: resolved(),
    onVerifyOwnCreatedTask: resolved(),
    onVerifyParentRoutine: resolved(),
    ...overrides,
  };
}

/** A widget record of the contract, built from the shared sample with changes to its fields. */
export function widgetOf(
  widgetType: SampleWidgetType,
  changes: { settings?: object; renderData?: unknown; status?: string } = {},
): Widget {
  const base = sampleWidget(widgetType, changes.settings ?? {}) as Record<string, unknown>;
  if ("renderData" in changes) base.renderData = changes.renderData;
  if (changes.status) base.status = changes.status;
  return Widget.parse(base);
}

/** Draws a body with the given actions (null: outside a grid); profiles Anna, Ben and Lena. */
export function renderWidget(ui: ReactElement, actions: WidgetActionContextValue | null = fakeActions()) {
  const client = new QueryClient({ defaultOptions: { queries: { retry: false, staleTime: Infinity } } });
  // The profiles are fetched again on mount; the fake core answers with the same list.
  installFakeCore();
  client.setQueryData(queryKeys.profiles(), PROFILES);
  const wrap = (node: ReactElement) => (
    <QueryClientProvider client={client}>
      <WidgetActionContext.Provider value={actions}>{node}</WidgetActionContext.Provider>
    </QueryClientProvider>
  );
  const view = render(wrap(ui));
  return { ...view, rerenderWith: (next: ReactElement) => view.rerender(wrap(next)) };
}
