// @vitest-environment jsdom
import { fireEvent, screen, waitFor, within } from "@testing-library/react";
import { useNavigate } from "react-router";
import { afterEach, describe, expect, it } from "vitest";
import { samplePersonalDashboard } from "../contract/testing/samples";
import { useSessionStore } from "../session/sessionStore";
import { installFakeCore, renderSignInShell, requestSignIn, resetShell, signInService } from "../testing/shell";

afterEach(resetShell);

const press = (testId: string) => fireEvent.click(screen.getByTestId(testId));
const typePin = (digits: string) => [...digits].forEach((digit) => press(`parent-pin-key-${digit}`));

async function openDialog(path = "/calendar") {
  renderSignInShell(path);
  const outcome = requestSignIn((auth) => auth.requestAuth());
  await screen.findByTestId("auth-account-tile-user-anna");
  return { outcome };
}

describe("requestAuth", () => {
  it.each([
    ["a parent session, for anyone", "PARENT", "user-anna", "user-ben"],
    ["a person's own session, for that person", "SELF", "user-ben", "user-ben"],
    ["any session, without a target", "SELF", "user-ben", undefined],
  ] as const)("is answered at once by %s", async (_case, scope, userId, target) => {
    installFakeCore();
    useSessionStore.getState().setSession("token-1", userId, scope);
    renderSignInShell();
    await expect(signInService().requestAuth({ targetUserId: target })).resolves.toBe(true);
    expect(screen.queryByTestId("parent-auth-modal")).toBeNull();
  });

  it("for another person opens the dialog with that person first and marked as owner", async () => {
    installFakeCore();
    useSessionStore.getState().setSession("token-1", "user-ben", "SELF");
    renderSignInShell();
    void requestSignIn((auth) => auth.requestAuth({ targetUserId: "user-lena" }));
    const tiles = await screen.findAllByRole("radio");
    expect(tiles.map((tile) => tile.dataset.testid)).toEqual([
      "auth-account-tile-user-lena",
      "auth-account-tile-user-anna",
      "auth-account-tile-user-ben",
    ]);
    expect(tiles[0]).toMatchObject({ dataset: { selected: "true", dashboardOwner: "true" } });
    expect(within(tiles[0]).getByTestId("auth-account-tile-owner").textContent).toBe("Dashboard-Besitzer:in");
    // Shown once the core has told that Lena has no PIN.
    expect(await screen.findByText("Für Lena ist keine PIN nötig – einfach anmelden.")).toBeTruthy();
  });

  it.each([
    ["its close button", () => press("parent-auth-cancel-button")],
    ["Escape", () => fireEvent.keyDown(document, { key: "Escape" })],
    ["a press beside the card", () => fireEvent.mouseDown(screen.getByTestId("parent-auth-modal"))],
  ])("is left unsigned through %s", async (_way, close) => {
    installFakeCore();
    const { outcome } = await openDialog();
    expect(screen.getByRole("dialog", { name: "Anmelden" })).toBeTruthy();
    close();
    await expect(outcome).resolves.toBe(false);
    expect(screen.queryByTestId("parent-auth-modal")).toBeNull();
  });

  it("gives every request made while the dialog is open the same outcome", async () => {
    installFakeCore();
    const { outcome: first } = await openDialog();
    const second = requestSignIn((auth) => auth.requestParentAuth());
    press("parent-auth-cancel-button");
    await expect(Promise.all([first, second])).resolves.toEqual([false, false]);
    expect(screen.queryByTestId("parent-auth-modal")).toBeNull();

    installFakeCore(({ url }) =>
      url.endsWith("/auth/session/pin")
        ? { body: { data: { authenticated: true, sessionToken: "tok", scope: "PARENT", role: "PARENT", userId: "user-anna" } } }
        : undefined,
    );
    const third = requestSignIn((auth) => auth.requestAuth());
    const fourth = requestSignIn((auth) => auth.requestAuth({ targetUserId: "user-ben" }));
    await screen.findByTestId("auth-account-tile-user-anna");
    typePin("1234");
    press("parent-unlock-button");
    await expect(Promise.all([third, fourth])).resolves.toEqual([true, true]);
  });
});

describe("requestParentAuth", () => {
  const login = (userId: string, scope: "PARENT" | "SELF") => ({
    body: { data: { authenticated: true, sessionToken: `tok-${userId}`, scope, role: scope === "PARENT" ? "PARENT" : "CHILD", userId } },
  });

  it.each([
    ["a parent signing in answers true", "user-anna", "PARENT", true],
    ["a child signing in answers false", "user-lena", "SELF", false],
  ] as const)("opens the sign-in over a child's session; %s", async (_case, userId, scope, outcome) => {
    installFakeCore(({ url }) => (url.endsWith("/auth/session/pin") ? login(userId, scope) : undefined));
    useSessionStore.getState().setSession("tok-ben", "user-ben", "SELF");
    renderSignInShell();
    const parent = requestSignIn((auth) => auth.requestParentAuth());
    await screen.findByTestId("auth-account-tile-user-anna");
    expect(screen.getByTestId("auth-account-tile-user-anna").dataset.selected).toBe("true");
    press(`auth-account-tile-${userId}`);
    if (scope === "PARENT") typePin("1234");
    press("parent-unlock-button");
    await expect(parent).resolves.toBe(outcome);
  });

  it("is answered at once by a parent's session", async () => {
    installFakeCore();
    useSessionStore.getState().setSession("token-1", "user-anna", "PARENT");
    renderSignInShell();
    await expect(signInService().requestParentAuth()).resolves.toBe(true);
    expect(screen.queryByTestId("parent-auth-modal")).toBeNull();
  });
});

describe("leaving the page", () => {
  function Leave() {
    const navigate = useNavigate();
    return (
      <button type="button" onClick={() => void navigate("/")}>
        leave
      </button>
    );
  }

  it("closes the sign-in the page asked for and drops the action waiting on it", async () => {
    installFakeCore();
    renderSignInShell("/profile/user-ben", <Leave />);
    const outcome = requestSignIn((auth) => auth.requestAuth({ targetUserId: "user-ben" }));
    await screen.findByTestId("auth-account-tile-user-ben");
    fireEvent.click(screen.getByText("leave"));
    await expect(outcome).resolves.toBe(false);
    expect(screen.queryByTestId("parent-auth-modal")).toBeNull();

    // A sign-in asked for on the new page is that page's own.
    const next = requestSignIn((auth) => auth.requestAuth());
    await screen.findByTestId("auth-account-tile-user-anna");
    fireEvent.click(screen.getByText("leave"));
    expect(screen.getByTestId("parent-auth-modal")).toBeTruthy();
    press("parent-auth-cancel-button");
    await expect(next).resolves.toBe(false);
  });
});

describe("PIN sign-in", () => {
  it("lets a parent submit only with 4 to 8 digits", async () => {
    installFakeCore();
    await openDialog();
    const unlock = screen.getByTestId("parent-unlock-button") as HTMLButtonElement;
    typePin("123");
    expect(unlock.disabled).toBe(true);
    typePin("4");
    expect(unlock.disabled).toBe(false);
    typePin("56789");
    expect(screen.getByTestId("parent-pin-mask").textContent).toBe("********");
    expect((screen.getByTestId("parent-pin-key-0") as HTMLButtonElement).disabled).toBe(true);
    expect(screen.getByText("PIN, 8 Ziffern eingegeben")).toBeTruthy();
    press("parent-pin-clear");
    expect(screen.getByTestId("parent-pin-mask").textContent).toBe("");
  });

  it("signs a child in without a PIN and stores the reply's session", async () => {
    const core = installFakeCore(({ url }) =>
      url.endsWith("/auth/session/pin")
        ? { body: { data: { authenticated: true, sessionToken: "tok-ben", scope: "SELF", role: "CHILD", userId: "user-ben" } } }
        : undefined,
    );
    const { outcome } = await openDialog();
    typePin("12");
    press("auth-account-tile-user-ben");
    expect(screen.getByTestId("parent-pin-mask").textContent).toBe("");
    press("parent-unlock-button");
    await expect(outcome).resolves.toBe(true);
    expect(core.requests.find((request) => request.url.endsWith("/auth/session/pin"))?.body).toEqual({ userId: "user-ben" });
    expect(useSessionStore.getState()).toMatchObject({ sessionToken: "tok-ben", sessionUserId: "user-ben", sessionScope: "SELF" });
  });

  it.each([
    ["has none: the tile needs no PIN", false, "Für Ben ist keine PIN nötig – einfach anmelden.", "", { userId: "user-ben" }],
    ["has one: the tile asks for it", true, null, "4321", { userId: "user-ben", pin: "4321" }],
  ])("asks a child for a PIN only when the child %s", async (_case, pinConfigured, hint, pin, body) => {
    const core = installFakeCore(({ url }) => {
      if (url.endsWith("/dashboard/users/user-ben")) {
        const dashboard = samplePersonalDashboard();
        return { body: { data: { ...dashboard, user: { ...dashboard.user, id: "user-ben", role: "CHILD", pinConfigured } } } };
      }
      return url.endsWith("/auth/session/pin")
        ? { body: { data: { authenticated: true, sessionToken: "tok-ben", scope: "SELF", role: "CHILD", userId: "user-ben" } } }
        : undefined;
    });
    const { outcome } = await openDialog();
    press("auth-account-tile-user-ben");
    const unlock = screen.getByTestId("parent-unlock-button") as HTMLButtonElement;
    await waitFor(() => {
      expect(unlock.disabled).toBe(pinConfigured);
      expect(screen.queryByText(/ist keine PIN nötig/)?.textContent ?? null).toBe(hint);
    });
    typePin(pin);
    expect(unlock.disabled).toBe(false);
    press("parent-unlock-button");
    await expect(outcome).resolves.toBe(true);
    expect(core.requests.find((request) => request.url.endsWith("/auth/session/pin"))?.body).toEqual(body);
  });

  it.each([
    ["a refusal without a session", { body: { data: { authenticated: false, sessionToken: null, scope: null, role: null, userId: null } } }, "parent-pin-error", "PIN falsch.", ""],
    ["a 401", { status: 401, body: { error: { code: "UNAUTHORIZED", message: "no", details: null } } }, "parent-login-error", "Anmeldung fehlgeschlagen. Bitte erneut versuchen.", "****"],
  ])("shows the right line after %s", async (_case, reply, testId, text, maskAfter) => {
    installFakeCore(({ url }) => (url.endsWith("/auth/session/pin") ? reply : undefined));
    await openDialog();
    typePin("9999");
    press("parent-unlock-button");
    const line = await screen.findByTestId(testId);
    expect(line.textContent).toBe(text);
    expect(line.getAttribute("role")).toBe("alert");
    expect(screen.getByTestId("parent-pin-mask").textContent).toBe(maskAfter);
    expect(useSessionStore.getState().sessionToken).toBeNull();
    typePin("1");
    expect(screen.queryByTestId(testId)).toBeNull();
  });

  it("shows the notice and cannot submit when the profiles fail to load", async () => {
    const core = installFakeCore(({ url }) =>
      url.endsWith("/profiles") ? { status: 500, body: { error: { code: "X", message: "down", details: null } } } : undefined,
    );
    renderSignInShell();
    void requestSignIn((auth) => auth.requestAuth());
    // Three attempts in all, with the query library's back-off between them.
    await waitFor(() => expect(core.requests).toHaveLength(3));
    await screen.findByText("Noch kein Account vorhanden.");
    expect((screen.getByTestId("parent-unlock-button") as HTMLButtonElement).disabled).toBe(true);
  });
});

describe("overlays", () => {
  it.each([
    ["/", null, []],
    ["/calendar", null, ["login-button"]],
    ["/parents/tasks", null, []],
    ["/parent/xyz", null, []],
    ["/parentsx", null, ["login-button"]],
    ["/", "PARENT", []],
    ["/parents/tasks", "PARENT", ["account-login-badge"]],
  ] as const)("on %s with session %s shows %j", async (path, scope, shown) => {
    installFakeCore();
    if (scope) useSessionStore.getState().setSession("token-1", "user-anna", scope);
    renderSignInShell(path);
    const present = ["login-button", "account-login-badge"].filter((id) => screen.queryByTestId(id));
    expect(present).toEqual(shown);
  });

  it("shows who is signed in, the parent's buttons, and signs out with the token", async () => {
    const core = installFakeCore();
    useSessionStore.getState().setSession("token-1", "user-anna", "PARENT");
    renderSignInShell();
    const badge = screen.getByTestId("account-login-badge");
    await waitFor(() => expect(badge.getAttribute("title")).toBe("Anna angemeldet"));
    expect(screen.getByTestId("account-badge-scope").textContent).toBe("Elternteil");
    await screen.findByTestId("account-admin-button");
    expect(screen.getByTestId("account-switch-profile-button")).toBeTruthy();

    press("account-logout-button");
    expect(useSessionStore.getState()).toMatchObject({ sessionToken: null, sessionUserId: null, sessionScope: null });
    await screen.findByTestId("login-button");
    await waitFor(() =>
      expect(core.requests.find((request) => request.method === "DELETE")).toMatchObject({
        url: "http://127.0.0.1:4317/api/v1/auth/session",
        headers: { "x-session-token": "token-1" },
      }),
    );
  });

  it("ends the session when the core refuses its token", async () => {
    installFakeCore(({ url }) =>
      url.endsWith("/users") ? { status: 401, body: { error: { code: "UNAUTHORIZED", message: "gone", details: null } } } : undefined,
    );
    useSessionStore.getState().setSession("token-1", "user-anna", "PARENT");
    renderSignInShell();
    await screen.findByTestId("login-button");
    expect(useSessionStore.getState().sessionToken).toBeNull();
  });
});
