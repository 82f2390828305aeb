// @vitest-environment jsdom
import { act, fireEvent, screen, waitFor } from "@testing-library/react";
import { afterEach, expect, it } from "vitest";
import { queryKeys } from "../../api/queryKeys";
import type { RoutineTemplate } from "../../contract";
import { FAMILY_USERS, renderAdminPage } from "../../testing/adminPage";
import { installFakeCore, resetShell } from "../../testing/shell";
import { RoutineEditorPage } from "./RoutineEditorPage";

afterEach(resetShell);

const ROUTES = [
  { path: "/parents/routines", element: null },
  { path: "/parents/routines/new", element: <RoutineEditorPage key="new" /> },
  { path: "/parents/routines/:routineId/edit", element: <RoutineEditorPage key="edit" /> },
];

function template(extra: Partial<RoutineTemplate> = {}): RoutineTemplate {
  return {
    id: "rtpl-1",
    familyId: "fam",
    title: "Abendroutine",
    description: null,
    assigneeIds: ["user-ben"],
    recurrenceRule: "FREQ=WEEKLY;INTERVAL=2;BYDAY=MO",
    verificationRequired: true,
    visibleFromTime: "18:00",
    visibleUntilTime: "20:00",
    active: true,
    createdBy: "user-anna",
    createdAt: "2026-12-01T00:00:00.000Z",
    updatedAt: "2026-12-01T00:00:00.000Z",
    steps: [{ id: "s1", routineTemplateId: "rtpl-1", title: "Zähne putzen", position: 0, required: true }],
    ...extra,
  };
}

function fakeCore(current: () => RoutineTemplate) {
  return installFakeCore((request) => {
    const path = new URL(request.url).pathname;
    if (path.endsWith("/users")) return { body: { data: FAMILY_USERS } };
    if (path.endsWith("/routine-templates/rtpl-1")) {
      return { body: { data: current() } };
    }
    return undefined;
  });
}

it("fills the draft once per template and saves a rule it cannot show as the days it shows", async () => {
  let stored = template();
  const core = fakeCore(() => stored);
  const { queryClient } = renderAdminPage(ROUTES, "/parents/routines/rtpl-1/edit");
  const input = await screen.findByDisplayValue("Abendroutine");
  fireEvent.change(input, { target: { value: "Abendroutine neu" } });
  stored = template({ title: "Vom Core geändert" });
  await act(() => queryClient.refetchQueries({ queryKey: queryKeys.routineTemplate("rtpl-1") }));
  expect(screen.getByTestId("routine-title-input")).toHaveProperty("value", "Abendroutine neu");

  fireEvent.click(screen.getByTestId("routine-save-button"));
  await waitFor(() => expect(screen.getByTestId("where").textContent).toBe("/parents/routines"));
  const patch = core.requests.find((request) => request.method === "PATCH");
  expect(patch?.body).toMatchObject({ title: "Abendroutine neu", recurrenceRule: "FREQ=WEEKLY;BYDAY=MO" });
});

it("replaces an unknown rule once the repetition is changed", async () => {
  const core = fakeCore(() => template());
  renderAdminPage(ROUTES, "/parents/routines/rtpl-1/edit");
  await screen.findByDisplayValue("Abendroutine");
  fireEvent.click(screen.getByTestId("routine-recurrence-daily"));
  fireEvent.click(screen.getByTestId("routine-save-button"));
  await waitFor(() => expect(core.requests.find((request) => request.method === "PATCH")?.body).toMatchObject({ recurrenceRule: "FREQ=DAILY" }));
});

it.each([
  ["a template of the contract", { routine: template() }, "Abendroutine Kopie"],
  ["a stale copy that no longer fits", { routine: { ...template(), steps: [{ title: "alt" }] } }, "Morgenroutine"],
])("a duplicate from %s starts as %j", async (_case, state, title) => {
  fakeCore(() => template());
  renderAdminPage(ROUTES, "/parents/routines/new", state);
  await screen.findByTestId("assignee-toggle-user-ben");
  expect(screen.getByTestId("routine-title-input")).toHaveProperty("value", title);
});

it.each([
  ["gone (404)", 404, "NOT_FOUND", "Der Eintrag wurde nicht gefunden. Vielleicht wurde er inzwischen gelöscht."],
  ["not to be read by this parent (403)", 403, "FORBIDDEN", "Dafür fehlt die Berechtigung."],
])("a routine that is %s says so at once, without asking again, and offers no form to save over it", async (_, status, code, reason) => {
  const core = installFakeCore((request) => {
    const path = new URL(request.url).pathname;
    if (path.endsWith("/users")) return { body: { data: FAMILY_USERS } };
    if (path.endsWith("/routine-templates/rtpl-1")) return { status, body: { error: { code, message: "no" } } };
    return undefined;
  });
  renderAdminPage(ROUTES, "/parents/routines/rtpl-1/edit");
  expect(screen.getByTestId("record-loading").textContent).toBe("Routine wird geladen…");
  await waitFor(() => expect(screen.getByTestId("record-load-error").textContent).toBe(`Routine konnte nicht geladen werden. ${reason}`));
  expect(core.requests.filter((request) => request.url.endsWith("/routine-templates/rtpl-1"))).toHaveLength(1);
  expect(screen.queryByTestId("routine-title-input")).toBeNull();
  expect(screen.queryByTestId("routine-save-button")).toBeNull();
  expect(screen.queryByTestId("assignee-toggle-user-ben")).toBeNull();
});
