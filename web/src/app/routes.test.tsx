// @vitest-environment jsdom
import { useEffect } from "react";
import { act, screen, waitFor } from "@testing-library/react";
import { useLocation, useNavigate, type NavigateFunction } from "react-router";
import { afterEach, describe, expect, it } from "vitest";
import { usePermissionStore } from "../session/permissionStore";
import { useSessionStore } from "../session/sessionStore";
import { installFakeCore, renderInShell, resetShell } from "../testing/shell";
import { AppRoutes } from "./AppRoutes";
import { RouteReporter } from "./RouteReporter";

afterEach(resetShell);

let navigate: NavigateFunction;
function Where() {
  const go = useNavigate();
  const { pathname } = useLocation();
  useEffect(() => {
    navigate = go;
  }, [go]);
  return <output data-testid="where">{pathname}</output>;
}

function renderApp(path: string) {
  const core = installFakeCore(({ method, url }) =>
    method === "PUT" && url.endsWith("/kiosk/route") ? { status: 500, body: {} } : undefined,
  );
  renderInShell(
    <>
      <RouteReporter />
      <AppRoutes />
      <Where />
    </>,
    path,
  );
  const reports = () =>
    core.requests.filter((request) => request.method === "PUT").map((request) => (request.body as { route: string }).route);
  return { reports };
}

describe("route table", () => {
  it.each([
    ["/parent/xyz", "/parents"],
    ["/parent", "/parents"],
    ["/parents/xyz", "/"],
    ["/parentsx", "/"],
    ["/nowhere/at/all", "/"],
    ["/parents/tasks/new", "/parents/tasks/new"],
    ["/parent/settings/system/sync", "/parent/settings/system/sync"],
    ["/profile/user-ben/timetable/edit", "/profile/user-ben/timetable/edit"],
  ])("%s ends at %s", async (path, end) => {
    renderApp(path);
    await waitFor(() => expect(screen.getByTestId("where").textContent).toBe(end));
  });

  it("shows the parent area only to a parent session", async () => {
    renderApp("/parents/tasks");
    expect(screen.getByTestId("parent-access-denied").textContent).toBe("Zugriff verweigert");
    act(() => useSessionStore.getState().setSession("token-1", "user-ben", "SELF"));
    expect(screen.getByTestId("parent-access-denied")).toBeTruthy();
    usePermissionStore.setState({ permissions: { "user-anna": ["admin"] } });
    act(() => useSessionStore.getState().setSession("token-1", "user-anna", "PARENT"));
    expect(await screen.findByRole("heading", { name: "Aufgaben" })).toBeTruthy();
    expect(screen.queryByTestId("parent-access-denied")).toBeNull();
  });
});

describe("route reports", () => {
  it("reports the first route and every change of path or query, ignoring failures", async () => {
    const { reports } = renderApp("/parents");
    await waitFor(() => expect(reports()).toEqual(["/parents"]));
    act(() => navigate("/parents/tasks"));
    await waitFor(() => expect(reports()).toEqual(["/parents", "/parents/tasks"]));
    act(() => navigate("/parents/tasks?x=1"));
    act(() => navigate("/parents/tasks?x=1"));
    await waitFor(() => expect(reports()).toEqual(["/parents", "/parents/tasks", "/parents/tasks?x=1"]));
  });
});
