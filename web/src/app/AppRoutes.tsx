import { Navigate, Route, Routes } from "react-router";
import { HomePlaceholder } from "../pages/HomePlaceholder";
import { PlaceholderPage } from "../pages/PlaceholderPage";
import { ParentGuard } from "../parent/ParentGuard";

/** Pages that are not built yet; each route already has its place in the table. */
const page = (title: string) => <PlaceholderPage title={title} />;

const PARENT_AREA_ROUTES: ReadonlyArray<readonly [path: string, title: string]> = [
  ["/parents/audit", "Aktivitäten"],
  ["/parent/calendars", "Kalender"],
  ["/parent/calendars/new", "Neuer Kalender"],
  ["/parent/calendars/:calendarId", "Kalender bearbeiten"],
  ["/parent/calendars/:calendarId/edit", "Kalender bearbeiten"],
  ["/parent/calendars/:calendarId/view", "Kalendertermine"],
  ["/parent/calendars/:calendarId/settings", "Kalender bearbeiten"],
  ["/parent/timetables", "Stundenpläne"],
  ["/parent/timetables/new", "Neuer Stundenplan"],
  ["/parent/timetables/import", "Stundenplan importieren"],
  ["/parent/timetables/import/edit", "Import bearbeiten"],
  ["/parent/timetables/:timetableId", "Stundenplan bearbeiten"],
  ["/parents/people", "Personenverwaltung"],
  ["/parents/people/new", "Neue Person"],
  ["/parents/people/:userId/edit", "Person bearbeiten"],
  ["/parents/integrations", "Externe Verbindungen"],
  ["/parents/integrations/:type/new", "Neue Verbindung"],
  ["/parents/integrations/:type/:integrationId/edit", "Verbindung bearbeiten"],
  ["/parent/profiles/:userId/access", "Zugang"],
  ["/parents/routines", "Routinen"],
  ["/parents/routines/new", "Neue Routine"],
  ["/parents/routines/:routineId/edit", "Routine bearbeiten"],
  ["/parents/tasks", "Aufgabenverwaltung"],
  ["/parents/tasks/new", "Neue Aufgabe"],
  ["/parents/tasks/:taskId/edit", "Aufgabe bearbeiten"],
  ["/parent/settings/system", "System"],
  ["/parent/settings/system/sync", "Synchronisierung"],
  ["/parent/settings/hardware", "Hardware"],
  ["/parent/settings/logs", "Logs"],
  ["/parent/settings/backup", "System"],
];

export function AppRoutes() {
  return (
    <Routes>
      <Route path="/" element={<HomePlaceholder />} />
      <Route path="/profile/:id" element={page("Profil")} />
      <Route path="/profile/:personId/timetable" element={page("Stundenplan")} />
      <Route path="/profile/:personId/timetable/edit" element={page("Stundenplan bearbeiten")} />
      <Route path="/calendar" element={page("Kalender")} />
      <Route path="/parents" element={page("Elternmodus")} />
      <Route element={<ParentGuard />}>
        {PARENT_AREA_ROUTES.map(([path, title]) => (
          <Route key={path} path={path} element={page(title)} />
        ))}
      </Route>
      <Route path="/parent/*" element={<Navigate to="/parents" replace />} />
      <Route path="*" element={<Navigate to="/" replace />} />
    </Routes>
  );
}
