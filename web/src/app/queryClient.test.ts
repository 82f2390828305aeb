import { afterEach, describe, expect, it, vi } from "vitest";
import { TovenaApiError } from "../api";
import { useSessionStore } from "../session/sessionStore";
import { createQueryClient } from "./queryClient";

afterEach(() => useSessionStore.getState().setParentSession(null, null));

function signedIn() {
  useSessionStore.getState().setSession("token-1", "user-anna", "PARENT");
}

describe("the global error rule", () => {
  it.each([
    ["a 401", new TovenaApiError("gone", 401, "SESSION_EXPIRED"), true, 1],
    ["the code UNAUTHORIZED", new TovenaApiError("no", 400, "UNAUTHORIZED"), true, 1],
    ["a 403", new TovenaApiError("no", 403, "FORBIDDEN"), false, 1],
    ["a 503", new TovenaApiError("starting", 503, "STARTING"), false, 3],
    ["a network failure", new TypeError("Failed to fetch"), false, 3],
  ])("after %s of a query ends the session: %s", async (_case, error, ends, attempts) => {
    signedIn();
    const queryFn = vi.fn(async () => Promise.reject(error));
    // No back-off between the retries of this test.
    const client = createQueryClient();
    client.setDefaultOptions({ queries: { ...client.getDefaultOptions().queries, retryDelay: 0 } });
    await client.fetchQuery({ queryKey: ["tasks"], queryFn }).catch(() => undefined);
    expect(useSessionStore.getState().sessionToken).toBe(ends ? null : "token-1");
    // Three attempts in all, but a lost session or a final refusal is never asked again.
    expect(queryFn).toHaveBeenCalledTimes(attempts);
  });

  it("ends the session after a mutation's 401 as well", async () => {
    signedIn();
    const client = createQueryClient();
    const mutation = client.getMutationCache().build(client, {
      mutationFn: async () => Promise.reject(new TovenaApiError("gone", 401, "UNAUTHORIZED")),
    });
    await mutation.execute(undefined).catch(() => undefined);
    expect(useSessionStore.getState()).toMatchObject({ sessionToken: null, sessionUserId: null, sessionScope: null });
  });

  it("keeps data fresh for 10 s", () => {
    expect(createQueryClient().getDefaultOptions().queries?.staleTime).toBe(10_000);
  });
});
