// What every widget body and settings form may rely on. The dashboard grid
// provides the action context and the settings data; the bodies under
// features/widgets/ read them through the hooks below, so a body never talks
// to the grid or the core's layout endpoints itself.
import { createContext, useContext } from "react";
import type { Calendar, Profile, RoutineInstance, TimetableSummary, WeatherLocation, Widget } from "../../contract";

/** A widget body receives the widget record as its only property. */
export interface WidgetBodyProps {
  widget: Widget;
}

/** Settings draft of the open settings dialog: the widget's settings as a plain object. */
export type WidgetSettingsDraft = Record<string, unknown>;

export interface WidgetSettingsFormProps {
  widget: Widget;
  draft: WidgetSettingsDraft;
  /** Merges a partial settings object into the draft. */
  update: (patch: WidgetSettingsDraft) => void;
}

/** The lists that settings forms choose from. */
export interface WidgetSettingsData {
  locations: WeatherLocation[];
  calendars: Calendar[];
  timetables: TimetableSummary[];
  users: Profile[];
}

export const WidgetSettingsDataContext = createContext<WidgetSettingsData | null>(null);

export function useWidgetSettingsData(): WidgetSettingsData {
  const data = useContext(WidgetSettingsDataContext);
  if (!data) throw new Error("WidgetSettingsDataProvider is missing");
  return data;
}

/** Actions and flags the grid hands to the bodies of its widgets. */
export interface WidgetActionContextValue {
  canVerifyTasks: boolean;
  canVerifyOwnCreatedTasks: boolean;
  canDeleteTasks: boolean;
  canCreateSelfTasks: boolean;
  canCompleteTasks: boolean;
  canManageNoteBoard: boolean;
  taskCompletePending: boolean;
  taskReopenPending: boolean;
  taskVerifyPending: boolean;
  taskClaimPending: boolean;
  createSelfTaskPending: boolean;
  deleteTaskPending: boolean;
  noteCreatePending: boolean;
  noteUpdatePending: boolean;
  /** "<routine id>:<step id>" of the routine-step request in flight. */
  pendingRoutineStepKey: string | null;
  /** Routines just completed, kept visible for a moment before the refresh. */
  recentlyCompletedRoutines: ReadonlyMap<string, RoutineInstance>;
  /** Why the last grab of a task was refused (someone was quicker), as the sentence to show; null otherwise. */
  taskClaimRefusal: string | null;
  sessionToken: string | null;
  sessionUserId: string | null;
  actorUserId: string | null;
  // Each request resolves to whether it went through: false after a refusal,
  // a failure or a declined sign-in, so a body can undo what it showed early.
  onCompleteTask(taskId: string): Promise<boolean>;
  onReopenTaskCompletion(taskId: string): Promise<boolean>;
  onClaimTask(taskId: string): Promise<boolean>;
  onCreateSelfTask(title: string): Promise<boolean>;
  onDeleteTask(taskId: string): Promise<boolean>;
  onCompleteRoutineStep(routineId: string, stepId: string): Promise<boolean>;
  onReopenRoutineStep(routineId: string, stepId: string): Promise<boolean>;
  onCreateNote(boardId: string, text: string, color: string): Promise<boolean>;
  onUpdateNote(itemId: string, text: string): Promise<boolean>;
  onArchiveNote(itemId: string): Promise<boolean>;
  onDeleteNote(itemId: string): Promise<boolean>;
  onRequestParentAuth(): Promise<boolean>;
  onRequireActionAuth(): Promise<boolean>;
  onVerifyParentTask(taskId: string, stars?: number): Promise<boolean>;
  onVerifyOwnCreatedTask(taskId: string): Promise<boolean>;
  onVerifyParentRoutine(routineId: string): Promise<boolean>;
}

export const WidgetActionContext = createContext<WidgetActionContextValue | null>(null);

/** Null outside a dashboard grid (a body drawn on its own shows its data without actions). */
export function useWidgetActions(): WidgetActionContextValue | null {
  return useContext(WidgetActionContext);
}
