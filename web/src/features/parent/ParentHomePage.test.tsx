// @vitest-environment jsdom
import { act, fireEvent, screen, waitFor } from "@testing-library/react";
import { Route, Routes, useLocation } from "react-router";
import { afterEach, describe, expect, it } from "vitest";
import type { PermissionKey } from "../../contract";
import { listHasAnyPermission, usePermissionStore } from "../../session/permissionStore";
import { useSessionStore } from "../../session/sessionStore";
import { installFakeCore, renderInShell, resetShell } from "../../testing/shell";
import { ParentHomePage, visibleTiles } from "./ParentHomePage";

afterEach(resetShell);

const ALL_TILES = [
  "admin-tile-tasks",
  "admin-tile-routines",
  "admin-tile-calendars",
  "admin-tile-timetables",
  "admin-tile-people",
  "admin-tile-integrations",
  "admin-tile-system",
  "admin-tile-hardware",
  "admin-tile-logs",
  "admin-tile-audit",
];

describe("parent home tiles", () => {
  it.each<[string, PermissionKey[], string[]]>([
    ["admin", ["admin"], ALL_TILES],
    ["nothing", [], []],
    ["only deleting people", ["admin.users.delete"], ["admin-tile-people"]],
    ["restart by name", ["admin.runtimeRestart"], ["admin-tile-system"]],
    ["tasks and timetables", ["admin.timetables", "admin.task", "task.verify"], ["admin-tile-tasks", "admin-tile-timetables"]],
  ])("%s", (_name, keys, expected) => {
    const permissions = { isLoading: false, hasAnyPermission: (wanted: readonly PermissionKey[]) => listHasAnyPermission(keys, wanted) };
    expect(visibleTiles(permissions).map((tile) => tile.testId)).toEqual(expected);
  });

  it("shows none while the rights load", () => {
    expect(visibleTiles({ isLoading: true, hasAnyPermission: () => true })).toEqual([]);
  });
});

function Where() {
  const location = useLocation();
  return <output data-testid="where">{location.pathname + location.search}</output>;
}

function renderHome(path: string) {
  const core = installFakeCore(({ method, url }) =>
    method === "POST" && url.endsWith("/auth/session/pin")
      ? { body: { data: { authenticated: true, sessionToken: "token-anna", scope: "PARENT", role: "PARENT", userId: "user-anna" } } }
      : undefined,
  );
  renderInShell(
    <>
      <Routes>
        <Route path="/parents" element={<ParentHomePage />} />
        <Route path="*" element={<p>anderswo</p>} />
      </Routes>
      <Where />
    </>,
    path,
  );
  return core;
}

async function signInAsAnna() {
  await waitFor(() => expect(screen.getByTestId("auth-account-tile-user-anna").getAttribute("data-selected")).toBe("true"));
  for (const digit of "1234") fireEvent.click(screen.getByTestId(`parent-pin-key-${digit}`));
  fireEvent.click(screen.getByTestId("parent-unlock-button"));
}

describe("parent home", () => {
  it("shows a person signed in for themselves the refusal without a sign-in", () => {
    renderHome("/parents");
    act(() => useSessionStore.getState().setSession("token-ben", "user-ben", "SELF"));
    expect(screen.getByTestId("parent-access-denied")).toBeTruthy();
    expect(screen.queryByTestId("parent-access-denied-login-link")).toBeNull();
  });

  it("gives a parent refused the target the sign-in, and signing in as another ends the refused session", async () => {
    usePermissionStore.setState({ permissions: { "user-jonas": ["admin.task"], "user-anna": ["admin"] } });
    const core = renderHome("/parents?redirect=%2Fparent%2Ftimetables");
    act(() => useSessionStore.getState().setParentSession("token-jonas", "user-jonas"));
    expect(screen.getByTestId("parent-sign-in-card")).toBeTruthy();
    expect(screen.queryByTestId("admin-tile-tasks")).toBeNull();

    await signInAsAnna();
    await waitFor(() => expect(screen.getByTestId("where").textContent).toBe("/parent/timetables"));
    const logout = core.requests.find((request) => request.method === "DELETE");
    expect(logout?.headers["x-session-token"]).toBe("token-jonas");
  });

  it.each([
    ["a page of the parent area he may open", "%2Fparents%2Ftasks", true],
    ["the home page (the dashboard's own fallback)", "%2F", true],
    ["a profile page", "%2Fprofile%2Fuser-jonas", true],
    ["a profile's timetable", "%2Fprofile%2Fuser-lena%2Ftimetable", true],
    ["a page of the parent area he may not open", "%2Fparent%2Fsettings%2Flogs", false],
  ])("keeps a parent on the tiles for %s, and gives the sign-in only for a refused one", (_, target, tiles) => {
    usePermissionStore.setState({ permissions: { "user-jonas": ["admin.task"] } });
    renderHome(`/parents?redirect=${target}`);
    act(() => useSessionStore.getState().setParentSession("token-jonas", "user-jonas"));
    expect(screen.queryByTestId("admin-tile-tasks") !== null).toBe(tiles);
    expect(screen.queryByTestId("parent-sign-in-card") !== null).toBe(!tiles);
  });

  it.each([
    ["/parents?redirect=%2F%2Fevil", "/parents?redirect=%2F%2Fevil"],
    ["/parents?redirect=%2Fparent%2Ftimetables", "/parent/timetables"],
  ])("signing in at %s ends at %s", async (path, end) => {
    usePermissionStore.setState({ permissions: { "user-anna": ["admin"] } });
    renderHome(path);
    await signInAsAnna();
    await waitFor(() => expect(useSessionStore.getState().sessionToken).toBe("token-anna"));
    await waitFor(() => expect(screen.getByTestId("where").textContent).toBe(end));
  });

  it("leaves: the session is gone at once, the core is told with the old token, and the page goes home", async () => {
    usePermissionStore.setState({ permissions: { "user-anna": ["admin"] } });
    const core = renderHome("/parents");
    act(() => useSessionStore.getState().setParentSession("token-anna", "user-anna"));
    fireEvent.click(screen.getByTestId("parent-logout-button"));
    expect(useSessionStore.getState().sessionToken).toBeNull();
    expect(screen.getByTestId("where").textContent).toBe("/");
    await waitFor(() => expect(core.requests.some((request) => request.method === "DELETE")).toBe(true));
    expect(core.requests.find((request) => request.method === "DELETE")?.headers["x-session-token"]).toBe("token-anna");
  });
});
