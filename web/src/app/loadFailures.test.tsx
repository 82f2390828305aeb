// @vitest-environment jsdom
// A list the core would not give is never told as an empty list: each parent
// list page says that it could not be loaded, and why, in German.
import { screen } from "@testing-library/react";
import type { ReactNode } from "react";
import { afterEach, describe, expect, it } from "vitest";
import { IntegrationListPage } from "../features/integrations/IntegrationListPage";
import { PeopleListPage } from "../features/people/PeopleListPage";
import { RoutineListPage } from "../features/routines/RoutineListPage";
import { AuditLogPage } from "../features/system/AuditLogPage";
import { LogsPage } from "../features/system/LogsPage";
import { TaskListPage } from "../features/tasks/TaskListPage";
import { renderAdminPage } from "../testing/adminPage";
import { installFakeCore, resetShell } from "../testing/shell";

afterEach(resetShell);

const REASON = "Der Core konnte die Anfrage nicht bearbeiten. Bitte später erneut versuchen.";

describe("a list the core refused", () => {
  it.each<[string, ReactNode, string, string, string]>([
    ["tasks", <TaskListPage />, "GET /tasks", "Aufgaben konnten nicht geladen werden.", "Keine aktiven Aufgaben."],
    ["routines", <RoutineListPage />, "GET /routine-templates", "Routinen konnten nicht geladen werden.", "Keine Routinen."],
    ["people", <PeopleListPage />, "GET /users", "Personen konnten nicht geladen werden.", "Keine Personen."],
    ["connections", <IntegrationListPage />, "GET /integrations", "Verbindungen konnten nicht geladen werden.", "Noch keine Verbindungen."],
    ["audit log", <AuditLogPage />, "GET /audit-logs", "Aktivitäten konnten nicht geladen werden.", "Keine Aktivitäten gefunden."],
    ["logs", <LogsPage />, "GET /system-logs", "Logs konnten nicht geladen werden.", "Keine Logs gefunden."],
  ])("%s: says it failed, not that there is nothing", async (_name, page, refused, lead, empty) => {
    installFakeCore((request) => {
      const path = `${request.method} ${new URL(request.url).pathname.replace("/api/v1", "")}`;
      if (path !== refused) return undefined;
      return { status: 500, body: { error: { code: "INTERNAL_ERROR", message: "The core failed to answer the request" } } };
    });
    renderAdminPage([{ path: "/list", element: page }], "/list");
    expect(await screen.findByText(`${lead} ${REASON}`)).toBeTruthy();
    expect(screen.queryByText(empty, { exact: false })).toBeNull();
  });
});
