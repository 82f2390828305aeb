// @vitest-environment jsdom
import { act, fireEvent, screen, waitFor } from "@testing-library/react";
import { afterEach, describe, expect, it, vi } from "vitest";
import { useSessionStore } from "../../session/sessionStore";
import { ANNA, installFakeCore, renderInShell, resetShell } from "../../testing/shell";
import { RuntimeCard } from "./RuntimeCards";
import { SystemPage } from "./SystemPage";

afterEach(resetShell);

function renderAs(permissions: string[], answer: Parameters<typeof installFakeCore>[0] = () => undefined) {
  const core = installFakeCore((request) => {
    const own = answer(request);
    if (own) return own;
    if (request.method === "GET" && request.url.endsWith("/users")) return { body: { data: [{ ...ANNA, permissions }] } };
    return undefined;
  });
  act(() => useSessionStore.getState().setSession("token-1", ANNA.id, "PARENT"));
  renderInShell(<SystemPage />, "/parent/settings/system");
  return core;
}

describe("system page", () => {
  it("keeps a failed restart retryable and disables it only after a restart that went through", async () => {
    let restarts = 0;
    renderAs(["admin.runtimeRestart"], (request) => {
      if (request.method !== "POST" || !request.url.endsWith("/settings/restart")) return undefined;
      restarts += 1;
      return restarts === 1
        ? { status: 503, body: { error: { code: "RUNTIME_SUPERVISOR_NOT_AVAILABLE", message: "Kein Supervisor", details: null } } }
        : { body: { data: { requested: true } } };
    });
    const button = await screen.findByTestId("system-restart-button");
    fireEvent.click(button);
    await screen.findByText("Die Anwendung läuft nicht unter dem Supervisor.");
    expect(button.hasAttribute("disabled")).toBe(false);
    fireEvent.click(button);
    await waitFor(() => expect(button.textContent).toBe("Neustart eingeleitet …"));
    expect(button.hasAttribute("disabled")).toBe(true);
    expect(restarts).toBe(2);
  });

  it.each([
    [["admin"], ["system-diagnose-card", "system-live-events-card", "system-runtime-card", "system-windows-runtime-card", "system-update-card", "system-backup-card"]],
    [["admin.runtimeShutdown"], ["system-diagnose-card", "system-live-events-card", "runtime-power-card", "system-runtime-card", "system-windows-runtime-card", "system-update-card"]],
  ])("with %j shows exactly its cards", async (permissions, cards) => {
    const core = renderAs(permissions);
    await waitFor(() => expect(core.requests.some((request) => request.url.endsWith("/users"))).toBe(true));
    await waitFor(() =>
      expect(Array.from(document.querySelectorAll("[data-testid]"), (node) => node.getAttribute("data-testid")).filter((id) => id!.endsWith("-card"))).toEqual(cards),
    );
    if (permissions.includes("admin.runtimeShutdown")) expect(screen.getByText("Anwendung beenden/neustarten")).toBeTruthy();
    // Diagnostics need admin.sync (or admin): without it the page does not ask.
    const asked = core.requests.some((request) => request.url.endsWith("/system/diagnostics"));
    expect(asked).toBe(permissions.includes("admin"));
  });
});

describe("runtime card", () => {
  it.each([
    ["a record with a message", { message: "runtime.json fehlt" }, "runtime.json fehlt"],
    ["a record without text", { code: 5, detail: { path: "/run" } }, "Aktion fehlgeschlagen."],
  ])("shows text only when the shell rejects with %s", async (_, reason, text) => {
    vi.stubGlobal("__TOVENA_BRIDGE__", { invoke: () => Promise.reject(reason) });
    installFakeCore();
    renderInShell(<RuntimeCard token="token-1" insideShell />, "/parent/settings/system");
    const card = await screen.findByTestId("system-runtime-card");
    await waitFor(() => expect(card.textContent).toContain(text));
    expect(card.textContent).not.toContain("[object");
  });
});
