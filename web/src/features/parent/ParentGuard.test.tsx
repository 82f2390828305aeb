// @vitest-environment jsdom
import { act, fireEvent, screen, waitFor } from "@testing-library/react";
import { useEffect } from "react";
import { Route, Routes, useLocation, useNavigate, type NavigateFunction } from "react-router";
import { afterEach, describe, expect, it } from "vitest";
import { TovenaApiError } from "../../api";
import type { PermissionKey } from "../../contract";
import { usePermissionStore } from "../../session/permissionStore";
import { endSessionOnRefusal } from "../../session/sessionLoss";
import { endSession, useSessionStore } from "../../session/sessionStore";
import { installFakeCore, renderInShell, resetShell } from "../../testing/shell";
import { ParentGuard } from "./ParentGuard";

const realFetch = usePermissionStore.getState().fetchUserPermissions;

afterEach(() => {
  resetShell();
  usePermissionStore.setState({ fetchUserPermissions: realFetch });
});

let navigate: NavigateFunction;
function Where() {
  const go = useNavigate();
  const location = useLocation();
  useEffect(() => {
    navigate = go;
  }, [go]);
  return <output data-testid="where">{location.pathname + location.search}</output>;
}

function Draft() {
  return <input aria-label="Titel" defaultValue="" />;
}

function renderGuarded(path: string) {
  installFakeCore(({ method, url }) =>
    method === "POST" && url.endsWith("/auth/session/pin")
      ? { body: { data: { authenticated: true, sessionToken: "token-2", scope: "PARENT", role: "PARENT", userId: "user-anna" } } }
      : undefined,
  );
  renderInShell(
    <>
      <Routes>
        <Route element={<ParentGuard />}>
          <Route path="/parents/tasks/*" element={<Draft />} />
          <Route path="/parent/timetables" element={<p>Stundenpläne</p>} />
        </Route>
        <Route path="*" element={<p>anderswo</p>} />
      </Routes>
      <Where />
    </>,
    path,
  );
}

function signIn(userId: string, permissions: PermissionKey[] | undefined) {
  if (permissions) usePermissionStore.setState((state) => ({ permissions: { ...state.permissions, [userId]: permissions } }));
  act(() => useSessionStore.getState().setParentSession("token-1", userId));
}

const denied = () => screen.queryByTestId("parent-access-denied");

describe("parent guard", () => {
  it("refuses without a session and links to the sign-in with path, query and fragment", () => {
    renderGuarded("/parent/timetables?week=2#mo");
    expect(denied()?.textContent).toBe("Zugriff verweigert");
    expect(screen.getByTestId("parent-access-denied-login-link").getAttribute("href")).toBe(
      "/parents?redirect=%2Fparent%2Ftimetables%3Fweek%3D2%23mo",
    );
    expect(screen.queryByText("Stundenpläne")).toBeNull();
  });

  it("refuses a person signed in for themselves", () => {
    renderGuarded("/parent/timetables");
    act(() => useSessionStore.getState().setSession("token-1", "user-ben", "SELF"));
    expect(denied()).not.toBeNull();
  });

  it("shows only the loading line while the rights load, then admits by the route's rule", async () => {
    renderGuarded("/parent/timetables");
    let answer!: (keys: PermissionKey[]) => void;
    usePermissionStore.setState({
      fetchUserPermissions: (userId) =>
        new Promise<void>((done) => {
          answer = (keys) => {
            usePermissionStore.setState((state) => ({ permissions: { ...state.permissions, [userId]: keys } }));
            done();
          };
        }),
    });
    signIn("user-jonas", undefined);
    expect(screen.getByTestId("parent-permissions-loading").textContent).toBe("Berechtigungen werden geladen …");
    expect(denied()).toBeNull();
    expect(screen.queryByText("Stundenpläne")).toBeNull();
    await act(async () => answer(["admin.timetables"]));
    expect(screen.getByText("Stundenpläne")).toBeTruthy();
  });

  it.each<[string, PermissionKey[], boolean]>([
    ["/parents/tasks/new", ["admin.task"], true],
    ["/parents/tasks/new", ["admin"], true],
    ["/parents/tasks/new", ["admin.routines"], false],
    ["/parents/tasks/new", [], false],
  ])("%s with %j: admitted %s", (path, keys, admitted) => {
    renderGuarded(path);
    signIn("user-jonas", keys);
    expect(denied() === null).toBe(admitted);
    expect(screen.queryByLabelText("Titel") !== null && screen.getByLabelText("Titel").closest("[hidden]") === null).toBe(admitted);
  });

  it("keeps an admitted page and its input when the session ends, and shows it again after signing in", async () => {
    renderGuarded("/parents/tasks/new");
    signIn("user-anna", ["admin"]);
    fireEvent.change(screen.getByLabelText("Titel"), { target: { value: "Fenster putzen" } });

    act(() => endSession());
    expect(denied()).not.toBeNull();
    expect(screen.getByLabelText("Titel").closest("[hidden]")).not.toBeNull();

    // The sign-in opens in place; the page does not leave.
    fireEvent.click(screen.getByTestId("parent-access-denied-login-link"));
    expect(await screen.findByTestId("parent-auth-modal")).toBeTruthy();
    expect(screen.getByTestId("where").textContent).toBe("/parents/tasks/new");
    await waitFor(() => expect(screen.getByTestId("auth-account-tile-user-anna").getAttribute("data-selected")).toBe("true"));
    for (const digit of "1234") fireEvent.click(screen.getByTestId(`parent-pin-key-${digit}`));
    fireEvent.click(screen.getByTestId("parent-unlock-button"));

    await waitFor(() => expect(denied()).toBeNull());
    const input = screen.getByLabelText("Titel") as HTMLInputElement;
    expect(input.closest("[hidden]")).toBeNull();
    expect(input.value).toBe("Fenster putzen");
  });

  it.each([
    ["a refusal of the session asks for the parent sign-in by itself", () => endSessionOnRefusal(new TovenaApiError("gone", 401, "UNAUTHORIZED"), "token-1"), true],
    ["a sign-out only offers it", () => endSession(), false],
  ])("on a kept page %s", async (_case, end, asks) => {
    renderGuarded("/parents/tasks/new");
    signIn("user-anna", ["admin"]);
    act(end);
    expect(denied()).not.toBeNull();
    if (asks) expect(await screen.findByTestId("parent-auth-modal")).toBeTruthy();
    else expect(screen.queryByTestId("parent-auth-modal")).toBeNull();
    expect(screen.getByTestId("parent-access-denied-login-link")).toBeTruthy();
  });

  it("drops the kept page once the user leaves its path", () => {
    renderGuarded("/parents/tasks/new");
    signIn("user-anna", ["admin"]);
    fireEvent.change(screen.getByLabelText("Titel"), { target: { value: "Fenster putzen" } });
    act(() => endSession());
    act(() => navigate("/parents/tasks/other"));
    expect(screen.queryByLabelText("Titel")).toBeNull();
    act(() => navigate("/parents/tasks/new"));
    signIn("user-anna", ["admin"]);
    expect((screen.getByLabelText("Titel") as HTMLInputElement).value).toBe("");
  });
});
