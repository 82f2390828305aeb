// @vitest-environment jsdom
import { act, fireEvent, screen, waitFor } from "@testing-library/react";
import { afterEach, expect, it } from "vitest";
import { queryKeys } from "../../api/queryKeys";
import { sampleTask } from "../../contract/testing/samples";
import { FAMILY_USERS, renderAdminPage } from "../../testing/adminPage";
import { installFakeCore, resetShell } from "../../testing/shell";
import { TaskEditorPage } from "./TaskEditorPage";

afterEach(resetShell);

const ROUTES = [
  { path: "/parents/tasks/new", element: <TaskEditorPage key="new" /> },
  { path: "/parents/tasks/:taskId/edit", element: <TaskEditorPage key="edit" /> },
];

it("fills the draft once per task; a refetch keeps what was typed", async () => {
  let title = "Zimmer aufräumen";
  const core = installFakeCore((request) => {
    const path = new URL(request.url).pathname;
    if (path.endsWith("/users")) return { body: { data: FAMILY_USERS } };
    if (path.endsWith("/tasks/task-1")) return { body: { data: { ...sampleTask(), titleSnapshot: title } } };
    return undefined;
  });
  const { queryClient } = renderAdminPage(ROUTES, "/parents/tasks/task-1/edit");
  const input = await screen.findByDisplayValue("Zimmer aufräumen");

  fireEvent.change(input, { target: { value: "Zimmer gründlich aufräumen" } });
  title = "Vom Core geändert";
  await act(() => queryClient.refetchQueries({ queryKey: queryKeys.task("task-1") }));
  expect(core.requests.filter((request) => request.url.endsWith("/tasks/task-1"))).toHaveLength(2);
  expect(screen.getByTestId("task-title-input")).toHaveProperty("value", "Zimmer gründlich aufräumen");
});

it("ignores a copy hand-over of the wrong shape and starts from an empty draft", async () => {
  installFakeCore((request) => (request.url.endsWith("/users") ? { body: { data: FAMILY_USERS } } : undefined));
  renderAdminPage(ROUTES, "/parents/tasks/new", { copyTask: { id: "x", titleSnapshot: "Alt", assigneeIds: "ben" } });
  await screen.findByTestId("assignee-toggle-user-ben");
  expect(screen.getByTestId("task-title-input")).toHaveProperty("value", "");
  fireEvent.click(screen.getByTestId("task-save-button"));
  await waitFor(() => expect(screen.getByTestId("task-form-error").textContent).toBe("Titel fehlt"));
});

it.each([
  ["gone (404)", 404, "NOT_FOUND", "Der Eintrag wurde nicht gefunden. Vielleicht wurde er inzwischen gelöscht."],
  ["not to be read by this parent (403)", 403, "FORBIDDEN", "Dafür fehlt die Berechtigung."],
])("a task that is %s says so at once, without asking again, and offers no form to save over it", async (_, status, code, reason) => {
  const core = installFakeCore((request) => {
    const path = new URL(request.url).pathname;
    if (path.endsWith("/users")) return { body: { data: FAMILY_USERS } };
    if (path.endsWith("/tasks/task-1")) return { status, body: { error: { code, message: "no" } } };
    return undefined;
  });
  renderAdminPage(ROUTES, "/parents/tasks/task-1/edit");
  expect(screen.getByTestId("record-loading").textContent).toBe("Aufgabe wird geladen…");
  await waitFor(() => expect(screen.getByTestId("record-load-error").textContent).toBe(`Aufgabe konnte nicht geladen werden. ${reason}`));
  expect(core.requests.filter((request) => request.url.endsWith("/tasks/task-1"))).toHaveLength(1);
  expect(screen.queryByTestId("task-title-input")).toBeNull();
  expect(screen.queryByTestId("task-save-button")).toBeNull();
  expect(screen.queryByTestId("assignee-toggle-user-ben")).toBeNull();
});
