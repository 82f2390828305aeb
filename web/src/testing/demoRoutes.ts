// Every route of the application as a path into the demo family of the
// stand-in core, with what shows that its page has drawn: for tests that
// visit every page (in Chromium and in the kiosk's own engine). The routes
// come from the application's route tables, so a new route without an entry
// here fails every such test until it is added.
import { matchRoutes } from "react-router";
import { OPEN_ROUTES, PARENT_AREA_ROUTES } from "../app/AppRoutes";
import type { IntegrationType } from "../contract";
import { integrationRegistry } from "../features/integrations/integrationRegistry";

/** An element that only the drawn page shows: by test id, its h1/h2 heading's text, or a text of its own. */
export type Landmark = { testId: string } | { heading: string } | { text: string };

export interface DemoRoute {
  /** The route as the route table declares it. */
  route: string;
  /** A path of that route with the demo family's ids. */
  path: string;
  /** Behind the parent-area guard. */
  guarded: boolean;
  /** What the page shows signed out and signed in as Anna, the demo family's admin. */
  signedOut: Landmark;
  signedIn: Landmark;
}

interface Entry {
  paths: string[];
  /** Signed in as Anna; signed out too, unless `signedOut` says otherwise. */
  landmark: Landmark;
  /** Open pages that look different signed out (guarded ones show the refusal). */
  signedOut?: Landmark;
}

const heading = (text: string): Landmark => ({ heading: text });
const testId = (id: string): Landmark => ({ testId: id });
const text = (words: string): Landmark => ({ text: words });

const DEMO_PEOPLE = ["user-anna", "user-jonas", "user-ben", "user-lena"];
/** One demo connection of each type, whose form pages lie below the type's route base. */
const DEMO_CONNECTIONS: Record<IntegrationType, string> = {
  webuntis: "int-webuntis",
  lmscloud: "int-bibliothek",
  pca_kantine: "int-mensa",
};

const ENTRIES: Record<string, Entry> = {
  "/": { paths: ["/"], landmark: testId("home-today-card") },
  "/profile/:id": { paths: DEMO_PEOPLE.map((id) => `/profile/${id}`), landmark: testId("profile-heading") },
  "/profile/:personId/timetable": { paths: ["/profile/user-ben/timetable"], landmark: heading("Stundenplan") },
  "/profile/:personId/timetable/edit": {
    paths: ["/profile/user-lena/timetable/edit"],
    landmark: heading("Stundenplan bearbeiten"),
  },
  "/calendar": { paths: ["/calendar"], landmark: heading("Kalender") },
  "/parents": { paths: ["/parents"], landmark: testId("admin-tile-tasks"), signedOut: testId("parent-sign-in-card") },
  "/parents/audit": { paths: ["/parents/audit"], landmark: heading("Aktivitäten") },
  "/parent/calendars": { paths: ["/parent/calendars"], landmark: heading("Kalenderverwaltung") },
  "/parent/calendars/new": { paths: ["/parent/calendars/new"], landmark: heading("Neuen Kalender einfügen") },
  "/parent/calendars/:calendarId": { paths: ["/parent/calendars/cal-familie"], landmark: heading("Kalender bearbeiten") },
  "/parent/calendars/:calendarId/edit": {
    paths: ["/parent/calendars/cal-familie/edit"],
    landmark: heading("Kalender bearbeiten"),
  },
  "/parent/calendars/:calendarId/view": {
    paths: ["/parent/calendars/cal-familie/view"],
    landmark: testId("calendar-detail-heading"),
  },
  "/parent/calendars/:calendarId/settings": {
    paths: ["/parent/calendars/cal-familie/settings"],
    landmark: heading("Kalender bearbeiten"),
  },
  "/parent/timetables": { paths: ["/parent/timetables"], landmark: heading("Stundenpläne") },
  "/parent/timetables/new": { paths: ["/parent/timetables/new"], landmark: testId("timetable-detail-heading") },
  // Opened on its own, without the list page's set-up.
  "/parent/timetables/import": {
    paths: ["/parent/timetables/import"],
    landmark: text("Bitte starte den Import über das Neu-Formular der Stundenplan-Übersicht."),
  },
  "/parent/timetables/import/edit": {
    paths: ["/parent/timetables/import/edit"],
    landmark: testId("timetable-detail-heading"),
  },
  "/parent/timetables/:timetableId": { paths: ["/parent/timetables/tt-ben"], landmark: testId("timetable-detail-heading") },
  "/parents/people": { paths: ["/parents/people"], landmark: heading("Personenverwaltung") },
  "/parents/people/new": { paths: ["/parents/people/new"], landmark: heading("Neue Person") },
  "/parents/people/:userId/edit": { paths: ["/parents/people/user-ben/edit"], landmark: heading("Person bearbeiten") },
  "/parents/integrations": { paths: ["/parents/integrations"], landmark: heading("Externe Verbindungen") },
  "/parents/integrations/:type/new": {
    paths: integrationRegistry.map((entry) => `${entry.routeBase}/new`),
    landmark: testId("integration-save-test-button"),
  },
  "/parents/integrations/:type/:integrationId/edit": {
    paths: integrationRegistry.map((entry) => `${entry.routeBase}/${DEMO_CONNECTIONS[entry.type]}/edit`),
    landmark: testId("integration-save-test-button"),
  },
  "/parent/profiles/:userId/access": {
    paths: ["/parent/profiles/user-anna/access"],
    landmark: testId("profile-access-heading"),
  },
  "/parents/routines": { paths: ["/parents/routines"], landmark: heading("Routinen") },
  "/parents/routines/new": { paths: ["/parents/routines/new"], landmark: heading("Neue Routine") },
  "/parents/routines/:routineId/edit": {
    paths: ["/parents/routines/rtpl-morgen/edit"],
    landmark: heading("Routine bearbeiten"),
  },
  "/parents/tasks": { paths: ["/parents/tasks"], landmark: heading("Aufgaben") },
  "/parents/tasks/new": { paths: ["/parents/tasks/new"], landmark: heading("Neue Aufgabe") },
  "/parents/tasks/:taskId/edit": { paths: ["/parents/tasks/task-zimmer/edit"], landmark: heading("Aufgabe bearbeiten") },
  "/parent/settings/system": { paths: ["/parent/settings/system"], landmark: heading("System") },
  "/parent/settings/system/sync": { paths: ["/parent/settings/system/sync"], landmark: heading("Sync-Jobs") },
  "/parent/settings/hardware": { paths: ["/parent/settings/hardware"], landmark: heading("Hardware") },
  "/parent/settings/logs": { paths: ["/parent/settings/logs"], landmark: heading("Logs") },
  "/parent/settings/backup": { paths: ["/parent/settings/backup"], landmark: heading("System") },
};

/** The guarded pages' answer to somebody without a parent session. */
const REFUSAL = testId("parent-access-denied");

/** Every route in the route tables' order, each with one or more demo paths; throws for a route without an entry. */
export function demoRoutes(): DemoRoute[] {
  const tables = [
    { routes: OPEN_ROUTES, guarded: false },
    { routes: PARENT_AREA_ROUTES, guarded: true },
  ];
  const missing = tables.flatMap(({ routes }) => routes.map((r) => r.path)).filter((route) => !(route in ENTRIES));
  if (missing.length > 0) throw new Error(`routes without a demo path in demoRoutes.ts: ${missing.join(", ")}`);
  return tables.flatMap(({ routes, guarded }) =>
    routes.flatMap(({ path: route }) => {
      const entry = ENTRIES[route];
      return entry.paths.map((path) => ({
        route,
        path,
        guarded,
        signedOut: guarded ? REFUSAL : (entry.signedOut ?? entry.landmark),
        signedIn: entry.landmark,
      }));
    }),
  );
}

/** The route that the router picks for a path, if any. */
export function routeOf(path: string): string | undefined {
  const routes = [...OPEN_ROUTES, ...PARENT_AREA_ROUTES].map((r) => ({ path: r.path }));
  return matchRoutes(routes, path)?.[0]?.route.path;
}

/** Routes named here that the route tables no longer have. */
export function staleDemoEntries(): string[] {
  const routes = new Set([...OPEN_ROUTES, ...PARENT_AREA_ROUTES].map((r) => r.path));
  return Object.keys(ENTRIES).filter((route) => !routes.has(route));
}
