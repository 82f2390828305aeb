// @vitest-environment jsdom
import { act, fireEvent, screen, waitFor } from "@testing-library/react";
import { Route, Routes } from "react-router";
import { afterEach, describe, expect, it, vi } from "vitest";
import { sampleUser } from "../../contract/testing/samples";
import { usePermissionStore } from "../../session/permissionStore";
import { useSessionStore } from "../../session/sessionStore";
import { installFakeCore, renderInShell, resetShell } from "../../testing/shell";
import { ProfileAccessPage } from "./ProfileAccessPage";

vi.mock("@simplewebauthn/browser", () => ({
  startRegistration: async () => ({ id: "cred-1", rawId: "cred-1", type: "public-key", response: {}, clientExtensionResults: {} }),
}));

afterEach(resetShell);

const anna = { ...sampleUser(), id: "user-anna", displayName: "Anna", role: "PARENT", permissions: ["admin"] };
const ben = { ...sampleUser(), id: "user-ben", displayName: "Ben", role: "CHILD", permissions: [] };
const face = {
  id: "face-1",
  familyId: "fam",
  userId: "user-anna",
  modelVersion: "m1",
  matchThreshold: 0.6,
  templateCount: 5,
  active: true,
  createdAt: "2026-01-01T10:00:00Z",
  updatedAt: "2026-01-01T10:00:00Z",
};
const enrollment = (status: string) => ({
  id: "enroll-1",
  userId: "user-ben",
  status,
  expiresAt: "2026-01-01T10:10:00Z",
  requiredSamples: 5,
  acceptedSamples: 2,
  rejectedSamples: 0,
  modelVersion: "m1",
  currentPose: "LEFT",
  lastRejectedReason: null,
});

function renderAccess(userId: string, pollStatus = "ACTIVE", verifyStatus = 200) {
  let threshold = 0.6;
  const core = installFakeCore(({ method, url, body }) => {
    const path = new URL(url).pathname.replace("/api/v1", "");
    if (method === "GET" && path === "/users") return { body: { data: [anna, ben] } };
    if (method === "GET" && path === "/vision/face-identities")
      return { body: { data: userId === "user-anna" ? [{ ...face, matchThreshold: threshold }] : [] } };
    if (method === "PATCH" && path === "/vision/face-identities/face-1/threshold") {
      threshold = (body as { matchThreshold: number }).matchThreshold;
      return { body: { data: { ...face, matchThreshold: threshold } } };
    }
    if (method === "GET" && path === "/users/user-anna/passkeys") return { body: { data: [], meta: { count: 0 } } };
    if (method === "POST" && path === "/vision/enrollments") return { body: { data: enrollment("ACTIVE") } };
    if (method === "GET" && path === "/vision/enrollments/enroll-1") return { body: { data: enrollment(pollStatus) } };
    if (method === "POST" && path === "/auth/passkeys/registration/options")
      return { body: { data: { ceremonyId: "cer-1", options: { challenge: "abc" } } } };
    if (method === "POST" && path === "/auth/passkeys/registration/verify")
      return verifyStatus === 200
        ? { body: { data: { verified: true, credentialId: "cred-1", userId: "user-anna" } } }
        : { status: verifyStatus, body: { error: { code: "INTERNAL_ERROR", message: "The core failed to answer the request", details: null } } };
    return undefined;
  });
  usePermissionStore.setState({ permissions: { "user-anna": ["admin"] } });
  useSessionStore.getState().setParentSession("token-anna", "user-anna");
  renderInShell(
    <Routes>
      <Route path="/parent/profiles/:userId/access" element={<ProfileAccessPage />} />
    </Routes>,
    `/parent/profiles/${userId}/access`,
  );
  return core;
}

const requestsTo = (core: ReturnType<typeof renderAccess>, method: string, path: string) =>
  core.requests.filter((request) => request.method === method && new URL(request.url).pathname === `/api/v1${path}`);

describe("profile access page", () => {
  it("refuses a threshold outside the bounds without a request and shows a sent one with four decimals", async () => {
    const core = renderAccess("user-anna");
    await waitFor(() => expect(screen.getByTestId("face-threshold").textContent).toBe("0.6000"));
    const input = screen.getByTestId("face-threshold-input");
    fireEvent.change(input, { target: { value: "0.3" } });
    fireEvent.submit(input.closest("form")!);
    expect(requestsTo(core, "PATCH", "/vision/face-identities/face-1/threshold")).toHaveLength(0);

    fireEvent.change(input, { target: { value: "0.5" } });
    fireEvent.submit(input.closest("form")!);
    await waitFor(() => expect(screen.getByTestId("face-threshold").textContent).toBe("0.5000"));
    expect(requestsTo(core, "PATCH", "/vision/face-identities/face-1/threshold")[0].body).toEqual({ matchThreshold: 0.5 });
  });

  it("shows a child's face card without passkeys and asks for none", async () => {
    const core = renderAccess("user-ben");
    await waitFor(() => expect(screen.getByTestId("profile-access-heading").textContent).toBe("Ben"));
    expect(screen.getByTestId("face-status").textContent).toBe("Nicht eingerichtet");
    expect(screen.queryByTestId("passkeys-section")).toBeNull();
    expect(core.requests.some((request) => request.url.includes("/passkeys"))).toBe(false);
  });

  it("drops the enrolment card when the enrolment expires, and follows it no more", async () => {
    const core = renderAccess("user-ben", "EXPIRED");
    await waitFor(() => expect(screen.getByTestId("face-enroll-button")).toHaveProperty("disabled", false));
    fireEvent.click(screen.getByTestId("face-enroll-button"));
    await waitFor(() => expect(screen.getByTestId("face-enrollment-samples").textContent).toBe("2 / 5"));
    expect(screen.getByTestId("face-enroll-button")).toHaveProperty("disabled", true);
    expect(screen.getByTestId("face-enrollment-confirm-button")).toHaveProperty("disabled", true);
    expect(screen.getByText("Leicht links")).toBeTruthy();

    await waitFor(() => expect(screen.queryByTestId("face-enrollment-card")).toBeNull());
    const polls = requestsTo(core, "GET", "/vision/enrollments/enroll-1").length;
    await new Promise((done) => setTimeout(done, 2_200));
    expect(requestsTo(core, "GET", "/vision/enrollments/enroll-1").length).toBe(polls);
    expect(screen.getByTestId("face-enroll-button")).toHaveProperty("disabled", false);
  });

  it.each([
    ["", undefined],
    ["   ", undefined],
    [" Laptop ", "Laptop"],
  ])("registering with the name %j sends the label %j", async (name, label) => {
    const core = renderAccess("user-anna");
    await waitFor(() => expect(screen.getByText("Keine Passkeys.")).toBeTruthy());
    fireEvent.change(screen.getByTestId("passkey-name-input"), { target: { value: name } });
    fireEvent.click(screen.getByTestId("profile-passkey-other-button"));
    await waitFor(() => expect(screen.getByTestId("profile-passkey-status").textContent).toBe("Passkey gespeichert."));
    const verify = requestsTo(core, "POST", "/auth/passkeys/registration/verify")[0].body as Record<string, unknown>;
    expect(verify.label).toBe(label);
    expect("label" in verify).toBe(label !== undefined);
  });

  it("tells a failed registration until the session ends, not to whoever signs in next", async () => {
    renderAccess("user-anna", "ACTIVE", 500);
    await waitFor(() => expect(screen.getByText("Keine Passkeys.")).toBeTruthy());
    fireEvent.click(screen.getByTestId("profile-passkey-other-button"));
    await waitFor(() =>
      expect(screen.getByTestId("profile-passkey-status").textContent).toBe(
        "Der Core konnte die Anfrage nicht bearbeiten. Bitte später erneut versuchen.",
      ),
    );
    act(() => useSessionStore.getState().setParentSession(null, null));
    act(() => useSessionStore.getState().setParentSession("token-anna-2", "user-anna"));
    expect(screen.queryByTestId("profile-passkey-status")).toBeNull();
  });
});
