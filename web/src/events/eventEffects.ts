// What an event from the core does to the page: its record in the session
// store, the highlight of a recognised person, the heart rain for the
// "I love you" sign, and the refresh of cached data.
import type { QueryClient } from "@tanstack/react-query";
import type { EventEnvelope } from "../contract";
import type { EventSocketStatus, SessionState } from "../session/sessionStore";
import { lastLocalChange } from "./localChange";

export const REFRESH_DEBOUNCE_MS = 150;
export const LOCAL_CHANGE_QUIET_MS = 1000;
export const RECOGNITION_HIGHLIGHT_MS = 8000;
export const HEART_RAIN_SPACING_MS = 3000;

/** Compared exactly, never by prefix. */
export const REFRESH_EVENT_NAMES: ReadonlySet<string> = new Set([
  "task.created",
  "task.completed",
  "task.verified",
  "task.updated",
  "task.instance.created",
  "routine.instance.created",
  "routine.step.completed",
  "routine.step.reopened",
  "routine.completed",
  "routine.started",
  "calendar.created",
  "calendar.updated",
  "calendar.deleted",
  "calendar.access.updated",
  "calendar.event.created",
  "calendar.event.updated",
  "calendar.event.deleted",
  "calendar.sync.started",
  "calendar.sync.completed",
  "calendar.sync.failed",
  "lmscloud.sync.completed",
  "lmscloud.sync.failed",
  "pca-kantine.sync.completed",
  "pca-kantine.sync.failed",
  // Notes come with the dashboards, so a note written on another kiosk or
  // phone shows here once its event arrives.
  "note.created",
  "note.updated",
  "note.archived",
  "note.deleted",
]);

// Profiles carry each person's star total, which task and routine events change.
export const EVENT_REFRESH_KEYS = ["tasks", "routines", "calendars", "calendar-events", "dashboard", "profiles"] as const;
/** After a gap in the stream the page cannot know what it missed, so health comes along. */
export const RECONNECT_REFRESH_KEYS = [...EVENT_REFRESH_KEYS, "health"] as const;

function isRecord(value: unknown): value is Record<string, unknown> {
  return typeof value === "object" && value !== null && !Array.isArray(value);
}

function gestureEntries(payload: unknown): unknown[] | null {
  if (!isRecord(payload) || !Array.isArray(payload.gestures)) return null;
  return payload.gestures;
}

function gestureName(entry: unknown): string {
  return isRecord(entry) && typeof entry.gesture === "string" ? entry.gesture : "UNKNOWN";
}

/** "WAVE,UNKNOWN"; null without a gestures array or with an empty one. */
export function gestureSummary(payload: unknown): string | null {
  const entries = gestureEntries(payload);
  if (!entries || entries.length === 0) return null;
  return entries.map(gestureName).join(",");
}

function showsILoveYou(payload: unknown): boolean {
  return (gestureEntries(payload) ?? []).some((entry) => isRecord(entry) && entry.gesture === "ILOVEYOU");
}

type SessionWriter = Pick<SessionState, "setLastUiEvent" | "setRecognizedProfile" | "setEventSocketStatus">;

export interface EventEffectsOptions {
  session: () => SessionWriter;
  refresh(keys: readonly string[]): void;
  startHeartRain(): void;
  now?: () => number;
}

export interface EventEffects {
  handleEvent(envelope: EventEnvelope): void;
  handleStatus(status: EventSocketStatus): void;
  /** Cancels a pending refresh. */
  dispose(): void;
}

/** Refreshes every cached query whose key begins with one of the roots. */
export function refreshQueryRoots(client: Pick<QueryClient, "invalidateQueries">, keys: readonly string[]): void {
  for (const key of keys) void client.invalidateQueries({ queryKey: [key] });
}

export function createEventEffects({
  session,
  refresh,
  startHeartRain,
  now = Date.now,
}: EventEffectsOptions): EventEffects {
  let refreshTimer: ReturnType<typeof setTimeout> | null = null;
  let lastBurstAt: number | null = null;
  let closedBefore = false;

  const scheduleRefresh = () => {
    if (refreshTimer !== null) clearTimeout(refreshTimer);
    refreshTimer = setTimeout(() => {
      refreshTimer = null;
      if (now() - lastLocalChange() < LOCAL_CHANGE_QUIET_MS) return;
      refresh(EVENT_REFRESH_KEYS);
    }, REFRESH_DEBOUNCE_MS);
  };

  return {
    handleEvent({ name, occurredAt, payload }) {
      const store = session();
      store.setLastUiEvent(name, occurredAt, name === "gesture.detected" ? gestureSummary(payload) : null);
      if (name === "person.identified" && isRecord(payload) && typeof payload.userId === "string") {
        store.setRecognizedProfile(payload.userId, now() + RECOGNITION_HIGHLIGHT_MS);
      }
      if (name === "gesture.detected" && showsILoveYou(payload)) {
        const at = now();
        // Signs within the spacing start nothing and do not extend the wait.
        if (lastBurstAt === null || at - lastBurstAt >= HEART_RAIN_SPACING_MS) {
          lastBurstAt = at;
          startHeartRain();
        }
      }
      if (REFRESH_EVENT_NAMES.has(name)) scheduleRefresh();
    },
    handleStatus(status) {
      session().setEventSocketStatus(status);
      if (status === "closed") closedBefore = true;
      if (status === "open" && closedBefore) {
        closedBefore = false;
        refresh(RECONNECT_REFRESH_KEYS);
      }
    },
    dispose() {
      if (refreshTimer !== null) clearTimeout(refreshTimer);
      refreshTimer = null;
    },
  };
}
