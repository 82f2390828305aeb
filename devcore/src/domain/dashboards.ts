// The kiosk home's dashboard and each person's own.
import type { FamilyDashboard, PersonalDashboard } from "../contract.ts";
import type { State, StoredUser } from "../store/state.ts";
import { addDays, localDate, localTime } from "../time.ts";
import { eventsBetween, eventView } from "./calendars.ts";
import { activeUsers, profileView, userView } from "./people.ts";
import { ensureRoutines, routinesOfDay, routineView } from "./routines.ts";
import { assigneeOf, isAssignee, taskView, tasksOfDay } from "./tasks.ts";
import { layoutView, publishedLayout } from "./widgets.ts";

// How long the kiosk keeps a chosen profile before it returns home.
const PROFILE_TIMEOUT_SECONDS = 120;

function eventsOfDay(state: State, date: string, timeZone: string) {
  // Wide enough for any zone; events are then kept by their local dates.
  const midnight = Date.parse(`${date}T00:00:00Z`);
  return eventsBetween(state, midnight - 14 * 3_600_000, midnight + 38 * 3_600_000).filter((event) => {
    // All-day events are dates, stored at UTC midnight, the end exclusive: no zone applies.
    if (event.allDay) return event.startAt.slice(0, 10) <= date && date < event.endAt.slice(0, 10);
    const start = Date.parse(event.startAt);
    // An event that ends at midnight does not reach into the next day.
    const lastMoment = Math.max(start, Date.parse(event.endAt) - 1);
    return localDate(new Date(start), timeZone) <= date && localDate(new Date(lastMoment), timeZone) >= date;
  });
}

/** Lazily made data of a dashboard read; true when the state changed. */
export function prepareDay(state: State, timeZone: string, now: Date, userId?: string): boolean {
  const today = localDate(now, timeZone);
  const todayMade = ensureRoutines(state, today, timeZone, now);
  const tomorrowMade = ensureRoutines(state, addDays(today, 1), timeZone, now);
  const scope = userId === undefined ? ({ type: "FAMILY" } as const) : ({ type: "USER", userId } as const);
  const layoutMade = publishedLayout(state, scope, now).made;
  return todayMade || tomorrowMade || layoutMade;
}

export function familyDashboard(state: State, now: Date, timeZone: string): FamilyDashboard {
  const today = localDate(now, timeZone);
  const profiles = activeUsers(state);
  const weekAgo = addDays(today, -6);
  const familyTasks = tasksOfDay(state, today, timeZone).filter((task) => assigneeOf(task) === null);
  const calendarIsFamily = (calendarId: string) => state.calendars.some((c) => c.id === calendarId && c.isFamilyCalendar);
  const upcoming = eventsBetween(state, Date.parse(`${addDays(today, 1)}T00:00:00Z`), Date.parse(`${addDays(today, 8)}T00:00:00Z`));
  return {
    date: today,
    eventsToday: eventsOfDay(state, today, timeZone).map((event) => eventView(state, event)),
    upcomingFamilyEvents: upcoming.filter((event) => calendarIsFamily(event.calendarId)).map((event) => eventView(state, event)),
    familyTasks: familyTasks.map(taskView),
    profiles: profiles.map((user) => profileView(state, user)),
    starTotals: profiles.map((user) => {
      const entries = state.stars.filter((entry) => entry.userId === user.id);
      const sum = (from: string) =>
        entries.filter((entry) => localDate(new Date(entry.occurredAt), timeZone) >= from).reduce((total, entry) => total + entry.stars, 0);
      return { userId: user.id, total: sum("0000-00-00"), today: sum(today), week: sum(weekAgo) };
    }),
    widgets: layoutView(publishedLayout(state, { type: "FAMILY" }, now).layout, state, now, timeZone).widgets,
    summary: {
      activeProfiles: profiles.length,
      openFamilyTasks: familyTasks.filter((task) => task.status === "OPEN").length,
      profileTimeoutSeconds: PROFILE_TIMEOUT_SECONDS,
    },
  };
}

function greeting(now: Date, timeZone: string): PersonalDashboard["greeting"] {
  const time = localTime(now, timeZone);
  if (time < "11:00") return "Guten Morgen";
  return time < "18:00" ? "Guten Tag" : "Guten Abend";
}

export function personalDashboard(state: State, user: StoredUser, now: Date, timeZone: string): PersonalDashboard {
  const today = localDate(now, timeZone);
  const tomorrow = addDays(today, 1);
  const concerns = (event: ReturnType<typeof eventsBetween>[number]) =>
    event.participants.some((p) => p.userId === user.id) || state.calendars.some((c) => c.id === event.calendarId && c.isFamilyCalendar);
  const day = (date: string) => ({
    events: eventsOfDay(state, date, timeZone).filter(concerns).map((event) => eventView(state, event)),
    tasks: tasksOfDay(state, date, timeZone).filter((task) => isAssignee(task, user.id)).map(taskView),
    routines: routinesOfDay(state, date, timeZone).filter((r) => r.assigneeId === user.id).map((r) => routineView(r, now, timeZone)),
  });
  const current = day(today);
  const done = (status: string) => status !== "OPEN" && status !== "IN_PROGRESS";
  return {
    user: userView(user),
    date: today,
    greeting: greeting(now, timeZone),
    eventsToday: current.events,
    tasksToday: current.tasks,
    routinesToday: current.routines,
    widgets: layoutView(publishedLayout(state, { type: "USER", userId: user.id }, now).layout, state, now, timeZone).widgets,
    tomorrow: day(tomorrow),
    summary: {
      tasks: { completed: current.tasks.filter((t) => done(t.status)).length, total: current.tasks.length },
      routines: { completed: current.routines.filter((r) => done(r.status)).length, total: current.routines.length },
    },
  };
}
