// @vitest-environment jsdom
import { act, fireEvent, screen, waitFor } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { TovenaApiError } from "../api/errors";
import { useSessionStore } from "../session/sessionStore";
import { installFakeCore, renderSignInShell, requestSignIn, resetShell } from "../testing/shell";
import { PASSKEY_SUCCESS_PAUSE_MS } from "./usePasskeyCeremony";

const webAuthn = vi.hoisted(() => ({ startAuthentication: vi.fn() }));
vi.mock("@simplewebauthn/browser", () => webAuthn);

interface Deferred {
  resolve(value: unknown): void;
  reject(reason: unknown): void;
}

/** The browser's passkey dialogs, each answered when the test says so. */
let browserDialogs: Deferred[];
let core: ReturnType<typeof installFakeCore>;


beforeEach(() => {
  browserDialogs = [];
  webAuthn.startAuthentication.mockImplementation(
    () => new Promise((resolve, reject) => browserDialogs.push({ resolve, reject })),
  );
  let ceremonies = 0;
  core = installFakeCore(({ url, body }) => {
    if (url.endsWith("/auth/passkeys/authentication/options")) {
      ceremonies += 1;
      return { body: { data: { ceremonyId: `ceremony-${ceremonies}`, options: { challenge: "abc" } } } };
    }
    if (url.endsWith("/auth/passkeys/authentication/verify")) {
      const { ceremonyId } = body as { ceremonyId: string };
      return { body: { data: { authenticated: true, sessionToken: `token-of-${ceremonyId}`, userId: "user-anna" } } };
    }
    return undefined;
  });
});
afterEach(() => {
  resetShell();
  vi.useRealTimers();
});

const status = () => screen.getByTestId("parent-passkey-status");

async function openDialog() {
  renderSignInShell();
  const outcome = requestSignIn((auth) => auth.requestAuth());
  await screen.findByTestId("parent-passkey-other-button");
  // An idle status line shows nothing.
  expect(screen.queryByTestId("parent-passkey-status")).toBeNull();
  return { outcome };
}

async function startCeremony(button: "remote" | "other") {
  fireEvent.click(button === "other" ? screen.getByTestId("parent-passkey-other-button") : screen.getByText("Mit Smartphone bestätigen"));
  const dialogs = browserDialogs.length;
  await waitFor(() => expect(browserDialogs).toHaveLength(dialogs + 1));
}

/** Lets the success pause run out, so that a stored session would show. */
const afterThePause = () => act(() => new Promise((done) => setTimeout(done, PASSKEY_SUCCESS_PAUSE_MS + 100)));

describe("passkey sign-in", () => {
  it("asks without a user id, prefers the phone when asked, and signs the parent in after the pause", async () => {
    const { outcome } = await openDialog();
    await startCeremony("remote");
    expect(status().dataset.state).toBe("pending");
    expect(status().textContent).toBe("Smartphone-Flow im Browser bestätigen.");
    expect(screen.getByText("Warte auf Smartphone")).toBeTruthy();
    const kioskSessionId = useSessionStore.getState().kioskSessionId;
    expect(core.requests.find((request) => request.url.endsWith("/options"))?.body).toEqual({
      kioskSessionId,
      preferredAuthenticatorType: "remoteDevice",
    });
    expect(webAuthn.startAuthentication).toHaveBeenCalledWith({ optionsJSON: { challenge: "abc" } });

    act(() => browserDialogs[0].resolve({ id: "credential-1" }));
    await waitFor(() => expect(status().dataset.state).toBe("success"));
    expect(status().textContent).toBe("Passkey bestätigt.");
    expect(useSessionStore.getState().sessionToken).toBeNull();
    await expect(outcome).resolves.toBe(true);
    expect(useSessionStore.getState()).toMatchObject({
      sessionToken: "token-of-ceremony-1",
      sessionUserId: "user-anna",
      sessionScope: "PARENT",
    });
    expect(core.requests.find((request) => request.url.endsWith("/verify"))?.body).toEqual({
      ceremonyId: "ceremony-1",
      kioskSessionId,
      response: { id: "credential-1" },
    });
  });

  it("ignores a result that arrives after Abbrechen", async () => {
    await openDialog();
    await startCeremony("other");
    expect(status().textContent).toBe("Passkey-Fenster bestätigen.");
    fireEvent.click(screen.getByText("Abbrechen"));
    expect(status().dataset.state).toBe("cancelled");
    expect(status().textContent).toBe("Passkey-Anmeldung abgebrochen.");
    act(() => browserDialogs[0].resolve({ id: "credential-1" }));
    await afterThePause();
    expect(status().dataset.state).toBe("cancelled");
    expect(useSessionStore.getState().sessionToken).toBeNull();
  });

  it("counts only the second of two ceremonies when the first answers late", async () => {
    await openDialog();
    await startCeremony("other");
    fireEvent.click(screen.getByText("Abbrechen"));
    await startCeremony("other");
    await act(async () => browserDialogs[0].resolve({ id: "credential-1" }));
    await afterThePause();
    expect(useSessionStore.getState().sessionToken).toBeNull();
    expect(status().dataset.state).toBe("pending");
    await act(async () => browserDialogs[1].resolve({ id: "credential-2" }));
    await waitFor(() => expect(useSessionStore.getState().sessionToken).toBe("token-of-ceremony-2"));
    expect(core.requests.filter((request) => request.url.endsWith("/verify"))).toHaveLength(1);
  });

  it("stores no session when the dialog is closed during the success pause", async () => {
    const { outcome } = await openDialog();
    await startCeremony("other");
    act(() => browserDialogs[0].resolve({ id: "credential-1" }));
    await waitFor(() => expect(status().dataset.state).toBe("success"));
    fireEvent.click(screen.getByTestId("parent-auth-cancel-button"));
    await expect(outcome).resolves.toBe(false);
    await afterThePause();
    expect(useSessionStore.getState().sessionToken).toBeNull();
  });

  it("stores no session of a success superseded by a new ceremony during the pause", async () => {
    await openDialog();
    await startCeremony("other");
    act(() => browserDialogs[0].resolve({ id: "credential-1" }));
    await waitFor(() => expect(status().dataset.state).toBe("success"));
    await startCeremony("other");
    await afterThePause();
    expect(status().dataset.state).toBe("pending");
    expect(useSessionStore.getState().sessionToken).toBeNull();
  });

  it.each([
    ["the browser's refusal", new DOMException("The operation either timed out or was not allowed.", "NotAllowedError"), "Passkey wurde abgebrochen oder nicht bestätigt."],
    ["the core's error", new Error("Passkey not recognised"), "Passkey not recognised"],
    ["a passkey the core does not know", new TovenaApiError("Passkey not found", 404, "NOT_FOUND"), "Dieser Passkey ist hier nicht bekannt."],
    ["a failure without a message", "boom", "Passkey-Anmeldung fehlgeschlagen."],
  ])("shows %s in the status line", async (_case, reason, message) => {
    await openDialog();
    await startCeremony("other");
    act(() => browserDialogs[0].reject(reason));
    await waitFor(() => expect(status().dataset.state).toBe("error"));
    expect(status().textContent).toBe(message);
  });

  it("expires after 3 minutes", async () => {
    vi.useFakeTimers({ shouldAdvanceTime: true });
    await openDialog();
    await startCeremony("other");
    act(() => vi.advanceTimersByTime(180_000));
    expect(status().dataset.state).toBe("expired");
    expect(status().textContent).toBe("Passkey-Anmeldung abgelaufen.");
    act(() => browserDialogs[0].resolve({ id: "late" }));
    await act(() => vi.advanceTimersByTimeAsync(1000));
    expect(useSessionStore.getState().sessionToken).toBeNull();
  });
});
