// A dashboard: its widgets in a 12-column grid, the anchor navigation, and
// the editor of its draft layout for those who may edit it.
import { useQueryClient } from "@tanstack/react-query";
import { Settings } from "lucide-react";
import { useCallback, useEffect, useMemo, useRef, useState } from "react";
import type { Layout, LayoutItem } from "react-grid-layout";
import { isSessionLost, TovenaApiError } from "../../api";
import { goneCountsAsDone } from "../../api/alreadyGone";
import { errorText } from "../../api/errorText";
import { queryKeys } from "../../api/queryKeys";
import { sessionSatisfies, useAuth } from "../../auth/authService";
import { lazyNamed, useLazyReady } from "../../lib/lazyNamed";
import type { DashboardScope, Widget, WidgetPosition, WidgetType } from "../../contract";
import { useInFlight } from "../../lib/inFlight";
import { currentCoreClient } from "../../runtime/runtimeValues";
import { usePermissions } from "../../session/permissionStore";
import { isParentSession, useSessionStore } from "../../session/sessionStore";
import { Button } from "../../ui/Button";
import { mayEditDashboard, permissionSubject } from "./dashboardPermissions";
import {
  scopeKey,
  useDraftLayoutQuery,
  useRefreshAfterChange,
  useWidgetCatalogQuery,
  useWidgetSettingsDataQuery,
} from "./dashboardQueries";
import type { EditableGridLayoutProps } from "./EditableGridLayout";
import { buildGridLayout, movesAfterLayoutChange, sortWidgets } from "./gridLayout";
import { StaticGridLayout } from "./StaticGridLayout";
import { useWidgetActionValue } from "./useWidgetActionValue";
import { WidgetAnchorNav, widgetAnchorId } from "./WidgetAnchorNav";
import { WidgetCard } from "./WidgetCard";
import type { WidgetCatalogDialogProps } from "./WidgetCatalogDialog";
import { WidgetActionContext, type WidgetSettingsDraft } from "./widgetFramework";
import type { WidgetSettingsDialogProps } from "./WidgetSettingsDialog";
import { isAutoHeightWidget } from "./widgetRegistry";

// Dragging, resizing and the editing dialogs load with the first round of
// editing: a dashboard that is only looked at needs just the placement.
type EditingModule = typeof import("./dashboardEditing");
const loadEditing = () => import("./dashboardEditing");
const EditableGridLayout = lazyNamed<EditableGridLayoutProps, EditingModule>(loadEditing, "EditableGridLayout");
const WidgetCatalogDialog = lazyNamed<WidgetCatalogDialogProps, EditingModule>(loadEditing, "WidgetCatalogDialog");
const WidgetSettingsDialog = lazyNamed<WidgetSettingsDialogProps, EditingModule>(loadEditing, "WidgetSettingsDialog");

export interface DashboardGridProps {
  scope: DashboardScope;
  widgets: Widget[];
  sessionToken: string | null;
  actorUserId?: string;
  onRequireParent?: () => void;
  showHomeInAnchorNav?: boolean;
}

const DRAFT_CONFLICT_TEXTS = {
  DRAFT_NOT_FOUND: "Dieser Entwurf wurde inzwischen auf einem anderen Gerät gespeichert oder verworfen.",
};

/** The container's width in whole pixels, 0 until measured. */
function useMeasuredWidth() {
  const ref = useRef<HTMLDivElement>(null);
  const [width, setWidth] = useState(0);
  useEffect(() => {
    const element = ref.current;
    if (!element) return;
    const update = () => setWidth(Math.max(0, Math.floor(element.getBoundingClientRect().width)));
    update();
    if (typeof ResizeObserver === "undefined") return;
    const observer = new ResizeObserver(update);
    observer.observe(element);
    return () => observer.disconnect();
  }, []);
  return { ref, width };
}

export function DashboardGrid({
  scope,
  widgets,
  sessionToken,
  actorUserId,
  onRequireParent,
  showHomeInAnchorNav = false,
}: DashboardGridProps) {
  const auth = useAuth();
  const queryClient = useQueryClient();
  const refresh = useRefreshAfterChange();
  const sessionUserId = useSessionStore((state) => state.sessionUserId);
  const parentSession = useSessionStore(isParentSession);
  const actor = actorUserId ?? null;
  const permissions = usePermissions(permissionSubject(scope, sessionUserId, actor));
  const mayEdit = mayEditDashboard({
    scope,
    parentSession,
    sessionUserId,
    actorUserId: actor,
    subjectHas: (key) => permissions.hasPermission(key),
  });

  const [editMode, setEditMode] = useState(false);
  const [settingsWidgetId, setSettingsWidgetId] = useState<string | null>(null);
  const [catalogOpen, setCatalogOpen] = useState(false);
  const [measuredRows, setMeasuredRows] = useState<ReadonlyMap<string, number>>(new Map());
  /** What a refusal because the draft moved on (409) says, with the offer to load the current one. */
  const [conflict, setConflict] = useState<string | null>(null);
  // Starting the editor, adding, deleting and finishing each run once at a time.
  const layoutRuns = useInFlight();
  const { ref: containerRef, width } = useMeasuredWidth();
  const editorReady = useLazyReady(EditableGridLayout, editMode);
  const catalogReady = useLazyReady(WidgetCatalogDialog, catalogOpen);

  const leaveEditMode = useCallback(() => {
    setEditMode(false);
    setSettingsWidgetId(null);
    setCatalogOpen(false);
    setConflict(null);
  }, []);

  // Losing the right to edit ends editing, without a request.
  if (editMode && !mayEdit) leaveEditMode();

  const draft = useDraftLayoutQuery(scope, sessionToken, editMode);
  const catalog = useWidgetCatalogQuery(editMode);
  // A catalogue that failed to load is asked for again each time the dialog opens.
  const openCatalog = () => {
    setCatalogOpen(true);
    if (!catalog.data && !catalog.isFetching) void catalog.refetch();
  };
  const settingsData = useWidgetSettingsDataQuery(scope, editMode);
  const actions = useWidgetActionValue({ scope, sessionToken, actorUserId: actor, onRequireParent });

  const shown = useMemo(() => (editMode ? (draft.data?.widgets ?? []) : widgets), [editMode, draft.data, widgets]);
  const layout = useMemo(
    () =>
      buildGridLayout(shown, (widget) => isAutoHeightWidget(widget as Widget), measuredRows).map((item) => ({
        ...item,
        // An item's own flag outranks the grid's: outside edit mode no handle may show.
        isResizable: editMode && item.isResizable,
      })),
    [shown, measuredRows, editMode],
  );
  const byId = useMemo(() => new Map(shown.map((widget) => [widget.id, widget])), [shown]);

  const onMeasure = useCallback((widgetId: string, rows: number) => {
    setMeasuredRows((current) => (current.get(widgetId) === rows ? current : new Map(current).set(widgetId, rows)));
  }, []);

  /** A refused layout request (the refusal has ended the session) ends editing, then asks a parent to sign in. */
  const refused = useCallback(
    async (retry?: () => Promise<void>) => {
      leaveEditMode();
      const signedIn = await auth.requestParentAuth();
      if (signedIn && retry) await retry();
      else if (!signedIn && !auth.available) onRequireParent?.();
    },
    [auth, leaveEditMode, onRequireParent],
  );

  /** One layout or widget request: refresh after success, a sign-in after a refusal, silence otherwise. */
  const layoutRequest = useCallback(
    async (request: (token: string | null) => Promise<unknown>): Promise<boolean> => {
      try {
        await request(useSessionStore.getState().sessionToken ?? sessionToken);
        await refresh();
        return true;
      } catch (error) {
        if (isSessionLost(error)) await refused();
        // Another device published or discarded the draft meanwhile: say so instead of leaving the editor stuck.
        else if (error instanceof TovenaApiError && error.status === 409) setConflict(errorText(error, { texts: DRAFT_CONFLICT_TEXTS }));
        return false;
      }
    },
    [refresh, refused, sessionToken],
  );

  /** Starts a round of editing: the core makes or reuses the draft, which then loads. */
  const beginRound = useCallback(async (): Promise<void> => {
    const start = async (): Promise<void> => {
      try {
        await currentCoreClient().startDashboardEdit(scope, useSessionStore.getState().sessionToken);
        setConflict(null);
        setEditMode(true);
        // The draft cached from an earlier round may be discarded or published by
        // now; its widgets must not show (nor be deleted) until this round's arrives.
        await queryClient.resetQueries({ queryKey: queryKeys.draftLayout(scopeKey(scope)), exact: true });
      } catch (error) {
        if (isSessionLost(error)) await refused(start);
      }
    };
    await start();
  }, [queryClient, refused, scope]);

  const startEditing = useCallback(async () => {
    if (scope.type === "FAMILY") {
      if (useSessionStore.getState().sessionToken || (await auth.requestParentAuth())) await beginRound();
      else if (!auth.available) onRequireParent?.();
      return;
    }
    if (sessionSatisfies(useSessionStore.getState(), scope.userId) || (await auth.requestAuth({ targetUserId: scope.userId }))) {
      await beginRound();
    }
  }, [auth, beginRound, onRequireParent, scope]);

  const client = currentCoreClient;
  const addWidget = (widgetType: WidgetType) =>
    layoutRuns.run(async () => {
      if (await layoutRequest((token) => client().addWidget(scope, { widgetType }, token))) setCatalogOpen(false);
    }, "add");
  const saveSettings = (widgetId: string, title: string, settings: WidgetSettingsDraft) =>
    layoutRequest((token) => client().updateWidget(widgetId, { title, settings }, token));
  const deleteWidget = (widgetId: string) =>
    void layoutRuns.run(() => layoutRequest((token) => goneCountsAsDone(client().deleteWidget(widgetId, token))), `delete:${widgetId}`);
  const moveWidgets = (moves: Array<{ widgetId: string; position: WidgetPosition }>) => {
    for (const move of moves) void layoutRequest((token) => client().moveWidget(move.widgetId, move.position, token));
  };
  const finish = (kind: "publish" | "discard") =>
    layoutRuns.run(async () => {
      const done = await layoutRequest((token) =>
        kind === "publish" ? client().publishDashboardLayout(scope, token) : client().discardDashboardDraft(scope, token),
      );
      if (done) leaveEditMode();
    }, "finish");
  const finishing = layoutRuns.isRunning("finish");

  const onLayoutStop = (after: Layout, _old: LayoutItem | null, item: LayoutItem | null) => {
    if (!editMode || !item) return;
    moveWidgets(movesAfterLayoutChange(shown, after, item.i));
  };

  const cards = layout.map((item) => {
    const widget = byId.get(item.i)!;
    return (
      <div key={item.i} id={widgetAnchorId(item.i)} className="scroll-mt-20">
        <WidgetCard
          widget={widget}
          editMode={editMode}
          autoHeight={isAutoHeightWidget(widget)}
          onOpenSettings={() => setSettingsWidgetId(widget.id)}
          onDelete={() => deleteWidget(widget.id)}
          onMeasure={onMeasure}
        />
      </div>
    );
  });

  const anchorWidgets = sortWidgets(shown).filter((widget) => widget.enabled);
  const settingsWidget = settingsWidgetId ? byId.get(settingsWidgetId) : undefined;
  const settingsReady = useLazyReady(WidgetSettingsDialog, settingsWidget !== undefined);

  return (
    <WidgetActionContext.Provider value={actions}>
      <div className="flex flex-col gap-4" data-testid="dashboard-grid" data-edit-mode={editMode ? "true" : "false"}>
        {(anchorWidgets.length > 0 || showHomeInAnchorNav) && (
          <WidgetAnchorNav widgets={anchorWidgets} showHome={showHomeInAnchorNav} />
        )}
        <div className="flex items-center justify-between gap-4">
          <h2 className="text-xl font-semibold">Widgets</h2>
          {editMode ? (
            <span
              data-testid="dashboard-edit-mode-indicator"
              className="rounded-full bg-sky-100 px-3 py-1 text-sm font-semibold text-sky-800"
            >
              Bearbeitungsmodus
            </span>
          ) : (
            mayEdit && (
              <Button variant="ghost" data-testid="dashboard-edit-button" onClick={() => void layoutRuns.run(startEditing, "edit")} className="min-h-11">
                <Settings aria-hidden="true" className="size-5" />
                Dashboard bearbeiten
              </Button>
            )
          )}
        </div>
        <div ref={containerRef} className={editMode ? "dashboard-grid-editing" : undefined}>
          {width > 0 && (shown.length > 0 || editMode) && (
            editMode && editorReady ? (
              <EditableGridLayout width={width} layout={layout} onLayoutStop={onLayoutStop}>
                {cards}
              </EditableGridLayout>
            ) : (
              <StaticGridLayout width={width} layout={layout}>
                {cards}
              </StaticGridLayout>
            )
          )}
        </div>
        {editMode && (
          <div className="sticky bottom-4 z-30 flex flex-wrap items-center justify-between gap-3 rounded-3xl border border-slate-200 bg-white/95 p-4 text-slate-900 shadow-lg backdrop-blur">
            <div>
              <p className="font-semibold">Dashboard bearbeiten</p>
              <p data-testid="dashboard-widget-count-label" className="text-sm text-slate-600">
                {shown.length} Widgets
              </p>
            </div>
            {conflict !== null && (
              <div role="alert" data-testid="dashboard-conflict" className="flex basis-full flex-wrap items-center gap-3 text-sm font-semibold text-red-700">
                <span>{conflict}</span>
                <Button variant="secondary" data-testid="dashboard-load-draft-button" onClick={() => void layoutRuns.run(beginRound, "edit")}>
                  Aktuellen Entwurf laden
                </Button>
              </div>
            )}
            <div className="flex flex-wrap gap-2">
              <Button variant="secondary" data-testid="widget-add-button" onClick={openCatalog}>
                Widget hinzufügen
              </Button>
              <Button
                variant="secondary"
                data-testid="dashboard-discard-button"
                disabled={finishing}
                onClick={() => void finish("discard")}
              >
                Verwerfen
              </Button>
              <Button data-testid="dashboard-publish-button" disabled={finishing} onClick={() => void finish("publish")}>
                Speichern
              </Button>
            </div>
          </div>
        )}
      </div>
      {catalogOpen && catalogReady && (
        <WidgetCatalogDialog
          entries={catalog.data ?? []}
          loading={catalog.isFetching && !catalog.data}
          loadError={catalog.isError && !catalog.data ? catalog.error : null}
          scope={scope}
          mayAddParentWidgets={parentSession}
          onAdd={(type) => void addWidget(type)}
          onClose={() => setCatalogOpen(false)}
        />
      )}
      {settingsWidget && settingsReady && (
        <WidgetSettingsDialog
          widget={settingsWidget}
          settingsData={settingsData}
          onSave={(title, settings) => saveSettings(settingsWidget.id, title, settings)}
          onClose={() => setSettingsWidgetId(null)}
        />
      )}
    </WidgetActionContext.Provider>
  );
}
