// The actions a grid hands to its widget bodies, with their sign-in rules:
// person actions run with a session of the person they concern, parent
// actions with any session (the core refuses what it may not do). Every
// success marks a local change and refreshes tasks, routines and dashboards.
// Each action runs once per item at a time, from the sign-in it may need to
// its refresh: a second tap on the same item shares the first one's outcome.
import { useCallback, useEffect, useMemo, useRef, useState } from "react";
import { isSessionLost, TovenaApiError } from "../../api";
import { goneCountsAsDone } from "../../api/alreadyGone";
import { sessionSatisfies, useAuth } from "../../auth/authService";
import type { DashboardScope, RoutineInstance } from "../../contract";
import { markLocalChange } from "../../events/localChange";
import { InFlightRuns } from "../../lib/inFlight";
import { currentCoreClient } from "../../runtime/runtimeValues";
import { usePermissions } from "../../session/permissionStore";
import { isParentSession, useSessionStore } from "../../session/sessionStore";
import { useFailure } from "../../ui/useFailure";
import { useRefreshAfterChange } from "./dashboardQueries";
import { permissionSubject } from "./dashboardPermissions";
import type { WidgetActionContextValue } from "./widgetFramework";

export const COMPLETED_ROUTINE_HOLD_MS = 1800;
/**
 * How long a refused grab is told. It names no task, and the list beneath it
 * has already moved on, so it must not stay for whoever passes the kiosk next.
 */
export const CLAIM_REFUSAL_SHOWN_MS = 10_000;

type PendingFlag =
  | "taskCompletePending"
  | "taskReopenPending"
  | "taskVerifyPending"
  | "taskClaimPending"
  | "createSelfTaskPending"
  | "deleteTaskPending"
  | "noteCreatePending"
  | "noteUpdatePending";

export interface WidgetActionOptions {
  scope: DashboardScope;
  sessionToken: string | null;
  actorUserId: string | null;
  onRequireParent?: () => void;
}

const currentToken = () => useSessionStore.getState().sessionToken;

export function useWidgetActionValue({ scope, sessionToken, actorUserId, onRequireParent }: WidgetActionOptions) {
  const auth = useAuth();
  const refresh = useRefreshAfterChange();
  const sessionUserId = useSessionStore((state) => state.sessionUserId);
  const parent = useSessionStore(isParentSession);
  const hasToken = useSessionStore((state) => Boolean(state.sessionToken));
  const subject = permissionSubject(scope, sessionUserId, actorUserId);
  const permissions = usePermissions(subject);
  const [pending, setPending] = useState<Record<PendingFlag, number>>({
    taskCompletePending: 0,
    taskReopenPending: 0,
    taskVerifyPending: 0,
    taskClaimPending: 0,
    createSelfTaskPending: 0,
    deleteTaskPending: 0,
    noteCreatePending: 0,
    noteUpdatePending: 0,
  });
  const [pendingRoutineStepKey, setPendingRoutineStepKey] = useState<string | null>(null);
  // Ends with the session as every failure does, with the next grab, or after a short while.
  const claimRefusal = useFailure();
  const taskClaimRefusal = claimRefusal.text;
  const { clear: clearClaimRefusal, fail: failClaim } = claimRefusal;
  const [recentlyCompletedRoutines, setRecentlyCompleted] = useState<ReadonlyMap<string, RoutineInstance>>(new Map());
  const routineTimers = useRef(new Map<string, ReturnType<typeof setTimeout>>());
  const [runs] = useState(() => new InFlightRuns());

  useEffect(() => {
    if (!taskClaimRefusal) return;
    const timer = setTimeout(clearClaimRefusal, CLAIM_REFUSAL_SHOWN_MS);
    return () => clearTimeout(timer);
  }, [taskClaimRefusal, clearClaimRefusal]);

  useEffect(() => {
    const timers = routineTimers.current;
    return () => {
      for (const timer of timers.values()) clearTimeout(timer);
      timers.clear();
    };
  }, []);

  const personTarget = scope.type === "USER" ? scope.userId : undefined;

  /** Runs with a session of the person the action concerns, asking that person to sign in otherwise. */
  const withSession = useCallback(
    async (action: () => Promise<boolean>) => {
      if (sessionSatisfies(useSessionStore.getState(), personTarget)) return action();
      if (await auth.requestAuth({ targetUserId: personTarget })) return action();
      return false;
    },
    [auth, personTarget],
  );

  /** Runs with any session, asking for a parent's otherwise. */
  const withParentSession = useCallback(
    async (action: () => Promise<boolean>) => {
      if (currentToken()) return action();
      if (await auth.requestParentAuth()) return action();
      if (!auth.available) onRequireParent?.();
      return false;
    },
    [auth, onRequireParent],
  );

  // The refusal has ended the session already (the client's lost-session rule).
  const onPersonRefusal = useCallback(() => {
    void auth.requestAuth({ targetUserId: personTarget });
  }, [auth, personTarget]);

  const onParentRefusal = useCallback(async () => {
    const signedIn = await auth.requestParentAuth();
    if (!signedIn && !auth.available) onRequireParent?.();
  }, [auth, onRequireParent]);

  /**
   * One request: its pending flag, the refresh on success, the sign-in on a
   * refusal, silence otherwise. An action that can lose a race hands in what
   * to do when the core answers that the state has moved on (409): the
   * dashboards are refreshed, so the widget shows the state as it is.
   */
  const perform = useCallback(
    async (
      flag: PendingFlag | null,
      kind: "person" | "parent",
      request: () => Promise<unknown>,
      onConflict?: (error: TovenaApiError) => void,
    ): Promise<boolean> => {
      if (flag) setPending((state) => ({ ...state, [flag]: state[flag] + 1 }));
      try {
        await request();
        await refresh();
        return true;
      } catch (error) {
        if (isSessionLost(error)) {
          if (kind === "parent") await onParentRefusal();
          else onPersonRefusal();
        } else if (onConflict && error instanceof TovenaApiError && error.status === 409) {
          onConflict(error);
          await refresh();
        }
        return false;
      } finally {
        if (flag) setPending((state) => ({ ...state, [flag]: state[flag] - 1 }));
      }
    },
    [refresh, onParentRefusal, onPersonRefusal],
  );

  const holdCompletedRoutine = useCallback(
    (routine: RoutineInstance) => {
      if (routine.status !== "COMPLETED" && routine.status !== "VERIFIED") return refresh();
      setRecentlyCompleted((map) => new Map(map).set(routine.id, routine));
      const timers = routineTimers.current;
      const running = timers.get(routine.id);
      if (running) clearTimeout(running);
      timers.set(
        routine.id,
        setTimeout(() => {
          timers.delete(routine.id);
          setRecentlyCompleted((map) => {
            const next = new Map(map);
            next.delete(routine.id);
            return next;
          });
          void refresh();
        }, COMPLETED_ROUTINE_HOLD_MS),
      );
    },
    [refresh],
  );

  const routineStep = useCallback(
    (routineId: string, stepId: string, complete: boolean) =>
      withSession(async () => {
        setPendingRoutineStepKey(`${routineId}:${stepId}`);
        try {
          const client = currentCoreClient();
          const routine = complete
            ? await client.completeRoutineStep(routineId, stepId, currentToken())
            : await client.reopenRoutineStep(routineId, stepId, currentToken());
          if (complete) {
            markLocalChange();
            await holdCompletedRoutine(routine);
          } else {
            await refresh();
          }
          return true;
        } catch (error) {
          if (isSessionLost(error)) onPersonRefusal();
          return false;
        } finally {
          setPendingRoutineStepKey(null);
        }
      }),
    [withSession, holdCompletedRoutine, refresh, onPersonRefusal],
  );

  const subjectLoaded = subject !== null && !permissions.isLoading;
  return useMemo<WidgetActionContextValue>(() => {
    const client = currentCoreClient;
    const once = (key: string, action: () => Promise<boolean>) => runs.runOrJoin(action, key);
    const person = (key: string, flag: PendingFlag | null, request: () => Promise<unknown>, onConflict?: (error: TovenaApiError) => void) =>
      once(key, () => withSession(() => perform(flag, "person", request, onConflict)));
    const parentAction = (key: string, flag: PendingFlag | null, request: () => Promise<unknown>) =>
      once(key, () => withParentSession(() => perform(flag, "parent", request)));
    return {
      canVerifyTasks: parent || (hasToken && permissions.hasPermission("task.verify")),
      canVerifyOwnCreatedTasks: permissions.hasPermission("task.verifyOwnCreated"),
      canDeleteTasks: parent,
      canCreateSelfTasks: permissions.hasPermission("task.createSelf"),
      canCompleteTasks: subjectLoaded ? permissions.hasPermission("task.complete") : true,
      canManageNoteBoard: hasToken && permissions.hasPermission("noteBoard.manage"),
      taskCompletePending: pending.taskCompletePending > 0,
      taskReopenPending: pending.taskReopenPending > 0,
      taskVerifyPending: pending.taskVerifyPending > 0,
      taskClaimPending: pending.taskClaimPending > 0,
      createSelfTaskPending: pending.createSelfTaskPending > 0,
      deleteTaskPending: pending.deleteTaskPending > 0,
      noteCreatePending: pending.noteCreatePending > 0,
      noteUpdatePending: pending.noteUpdatePending > 0,
      pendingRoutineStepKey,
      recentlyCompletedRoutines,
      taskClaimRefusal,
      sessionToken,
      sessionUserId,
      actorUserId,
      onCompleteTask: (taskId) =>
        person(`task-complete:${taskId}`, "taskCompletePending", () => client().completeTask(taskId, currentToken())),
      onReopenTaskCompletion: (taskId) =>
        person(`task-reopen:${taskId}`, "taskReopenPending", () => client().reopenTaskCompletion(taskId, currentToken())),
      onClaimTask: (taskId) =>
        person(
          `task-claim:${taskId}`,
          "taskClaimPending",
          () => {
            clearClaimRefusal();
            return client().claimTask(taskId, currentToken());
          },
          failClaim,
        ),
      onCreateSelfTask: (title) =>
        person("task-create-self", "createSelfTaskPending", () => {
          const assignee =
            useSessionStore.getState().sessionUserId ?? actorUserId ?? (scope.type === "USER" ? scope.userId : "");
          return client().createTask(
            { title, description: null, assigneeId: assignee, assigneeIds: [assignee], dueAt: null, verificationRequired: true, stars: 0 },
            currentToken(),
          );
        }),
      onDeleteTask: (taskId) =>
        parentAction(`task-delete:${taskId}`, "deleteTaskPending", () =>
          goneCountsAsDone(client().deleteTask(taskId, currentToken() ?? "")),
        ),
      onCompleteRoutineStep: (routineId, stepId) => once(`routine-step:${routineId}:${stepId}`, () => routineStep(routineId, stepId, true)),
      onReopenRoutineStep: (routineId, stepId) => once(`routine-step:${routineId}:${stepId}`, () => routineStep(routineId, stepId, false)),
      onCreateNote: (boardId, text, color) =>
        once(`note-create:${boardId}`, () =>
          perform("noteCreatePending", "person", () =>
            client().createNoteBoardItem(boardId, { text, color: color as never }, sessionToken),
          ),
        ),
      onUpdateNote: (itemId, text) =>
        once(`note-update:${itemId}`, () =>
          perform("noteUpdatePending", "person", () => client().updateNoteBoardItem(itemId, { text }, sessionToken)),
        ),
      onArchiveNote: (itemId) =>
        person(`note-archive:${itemId}`, null, () => client().archiveNoteBoardItem(itemId, currentToken() ?? "")),
      onDeleteNote: (itemId) =>
        person(`note-delete:${itemId}`, null, () => goneCountsAsDone(client().deleteNoteBoardItem(itemId, currentToken() ?? ""))),
      onRequestParentAuth: () => auth.requestParentAuth(),
      onRequireActionAuth: () => auth.requestAuth({ targetUserId: personTarget }),
      onVerifyParentTask: (taskId, stars) =>
        parentAction(`task-verify:${taskId}`, "taskVerifyPending", () => client().verifyTask(taskId, stars, currentToken())),
      onVerifyOwnCreatedTask: (taskId) =>
        person(`task-verify:${taskId}`, "taskVerifyPending", () => client().verifyTask(taskId, undefined, currentToken())),
      onVerifyParentRoutine: (routineId) =>
        parentAction(`routine-verify:${routineId}`, null, () =>
          client().verifyRoutine(routineId, useSessionStore.getState().sessionUserId ?? "", currentToken() ?? ""),
        ),
    };
  }, [
    runs,
    auth,
    parent,
    hasToken,
    permissions,
    subjectLoaded,
    pending,
    pendingRoutineStepKey,
    recentlyCompletedRoutines,
    taskClaimRefusal,
    clearClaimRefusal,
    failClaim,
    sessionToken,
    sessionUserId,
    actorUserId,
    scope,
    personTarget,
    withSession,
    withParentSession,
    perform,
    routineStep,
  ]);
}
