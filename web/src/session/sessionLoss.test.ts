import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { TovenaApiError } from "../api";
import { createQueryClient } from "../app/queryClient";
import { currentCoreClient, resetRuntimeValues } from "../runtime/runtimeValues";
import { useSessionStore } from "./sessionStore";

const INTEGRATION_PATCH = { name: "Schule", config: {} };

function answer(status: number, body: unknown) {
  return vi.fn(async () => new Response(JSON.stringify(body), { status, headers: { "content-type": "application/json" } }));
}

beforeEach(() => {
  resetRuntimeValues();
  useSessionStore.getState().setSession("token-anna", "user-anna", "PARENT");
});

afterEach(() => {
  vi.unstubAllGlobals();
  useSessionStore.getState().setSession(null, null, null);
});

describe("a refusal of a request sent outside the query layer", () => {
  it.each([
    ["a 401 to the session's token ends it", 401, { error: { code: "SESSION_EXPIRED", message: "A valid session token is required" } }, "token-anna", null],
    ["the code UNAUTHORIZED ends it", 400, { error: { code: "UNAUTHORIZED", message: "no" } }, "token-anna", null],
    ["a 403 keeps it", 403, { error: { code: "FORBIDDEN", message: "no" } }, "token-anna", "token-anna"],
    ["a 401 to an older session's token keeps the new one", 401, { error: { code: "UNAUTHORIZED", message: "no" } }, "token-old", "token-anna"],
    ["a 401 to a request sent without a token keeps it", 401, { error: { code: "UNAUTHORIZED", message: "no" } }, null, "token-anna"],
  ])("%s", async (_case, status, body, sentToken, tokenAfter) => {
    vi.stubGlobal("fetch", answer(status, body));
    const client = currentCoreClient();
    const request =
      sentToken === null ? client.createNoteBoardItem("board-1", { text: "Hallo" }, null) : client.updateIntegration("int-1", INTEGRATION_PATCH, sentToken);
    await expect(request).rejects.toBeInstanceOf(TovenaApiError);
    expect(useSessionStore.getState().sessionToken).toBe(tokenAfter);
  });

  it("does not end a session opened after the request went out when the query layer sees the refusal too", async () => {
    const refusal = answer(401, { error: { code: "UNAUTHORIZED", message: "no" } });
    vi.stubGlobal("fetch", refusal);
    const queryClient = createQueryClient();
    const mutation = queryClient.getMutationCache().build(queryClient, {
      mutationFn: () => currentCoreClient().updateIntegration("int-1", INTEGRATION_PATCH, "token-old"),
    });
    await mutation.execute(undefined).catch(() => undefined);
    expect(refusal).toHaveBeenCalledTimes(1);
    expect(useSessionStore.getState().sessionToken).toBe("token-anna");
  });
});
